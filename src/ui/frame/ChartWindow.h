#pragma once
// The chart's window: the chart library's plot whose back buffer has the screen's pixel density.
// The library makes that buffer one bitmap pixel per window unit, which a scaled screen (two device
// pixels per unit) shows doubled and blurred; here it is made at the window's content scale.
#include "ChartLibrary.h"

#include <functional>
#include <utility>

class ChartWindow : public mpWindow {
public:
    ChartWindow(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style);

    // Device pixels per window unit of the buffer painted last; 0 before the first paint.
    double BufferScale() const { return m_buff_bmp != nullptr ? m_buff_bmp->GetScaleFactor() : 0; }

    // The chart's layout asks for its line height on every fit, and the toolkit lays out a line of
    // text for each answer: it is kept until the font or the screen density changes.
    int GetCharHeight() const override;
    bool SetFont(const wxFont& font) override;

    // Told each time the chart is asked to repaint, before it repaints: what stands beside it is
    // brought up to date then, so that the toolkit puts both on the screen in one update.
    void SetRefreshListener(std::function<void()> listener) { m_refreshListener = std::move(listener); }
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

private:
    // Runs before the library's own paint handler, which keeps a buffer of the right size.
    void PrepareBuffer(wxPaintEvent& event);

    mutable int m_charHeight = 0; // 0: not measured for this font
    std::function<void()> m_refreshListener;
};
