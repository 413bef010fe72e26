#pragma once
// The strip under the chart: one thin row per channel of the board (and only as tall as those),
// numbered at its left, filled where that channel's touch bit was set over the chart's span of
// samples, so a press on one key that also fires another shows at a glance; the charted channel's
// row is framed and its number bold. The markers of that span stand across the rows as lines.
// Drawn by itself; what it shows is given whole with ShowSpans.
#include "TextDrawing.h"
#include "record/TouchSpans.h"

#include <wx/font.h>
#include <wx/panel.h>

#include <cstdint>
#include <vector>

class wxDC;

class TouchTimelinePanel : public wxPanel {
public:
    explicit TouchTimelinePanel(wxWindow* parent);

    // The spans of each channel over the samples [left, right) that the chart shows, and the
    // sample numbers the markers stand at, drawn from pixel xLeft to xRight of this panel (where the
    // chart draws those samples); chartedChannel counts from 1.
    void ShowSpans(std::vector<std::vector<TouchSpan>> spans, std::vector<uint64_t> markers, double left, double right,
              int xLeft, int xRight, int chartedChannel);
    const std::vector<std::vector<TouchSpan>>& Spans() const { return m_spans; }
    const std::vector<uint64_t>& Markers() const { return m_markers; }
    int ChartedChannel() const { return m_chartedChannel; }
    // Row (from 0) as drawn: the filled band, and the number's box left of it.
    wxRect RowRect(int row) const;
    wxRect NumberRect(int row) const;
    // Another font: the numbers are measured again.
    bool SetFont(const wxFont& font) override;

private:
    void FitRows(int rows);
    void OnPaint(wxPaintEvent& event);
    // The rows' numbers as drawn, and their sizes in the number font plain and bold.
    struct Number {
        wxString text;
        wxSize plain;
        wxSize bold;
    };
    // What a paint takes from the toolkit's style (fonts, colours) and the numbers measured in those
    // fonts. Asking the style and measuring text were the dearest parts of a paint, which comes with
    // every repaint of the live chart: they are asked once, and again when the font, the theme or
    // the screen density changes.
    struct Looks {
        wxFont plain;
        wxFont bold;
        wxColour text;
        wxColour background;
        std::vector<Number> numbers;
        bool known = false;
    };
    const Looks& CurrentLooks(wxDC& dc);
    void ForgetLooks() { m_looks.known = false; }

    std::vector<std::vector<TouchSpan>> m_spans;
    std::vector<uint64_t> m_markers;
    double m_left = 0;
    double m_right = 1;
    int m_xLeft = 0;
    int m_xRight = 0;
    int m_chartedChannel = 0;
    int m_rowHeight = 0;
    int m_rows = 0;
    Looks m_looks;
    TextPictures m_numberPictures;
};
