#pragma once
// The strip under the chart: one thin row per channel of the board, filled where that channel's
// touch bit was set over the chart's span of samples, so a press on one key that also fires another
// shows at a glance. Drawn by itself; what it shows is given whole with Show.
#include "record/TouchSpans.h"

#include <wx/panel.h>

#include <vector>

class TouchTimelinePanel : public wxPanel {
public:
    explicit TouchTimelinePanel(wxWindow* parent);

    // The spans of each channel over the samples [left, right) that the chart shows, drawn from
    // pixel xLeft to xRight of this panel (where the chart draws those samples).
    void Show(std::vector<std::vector<TouchSpan>> spans, double left, double right, int xLeft, int xRight);
    const std::vector<std::vector<TouchSpan>>& Spans() const { return m_spans; }

private:
    void OnPaint(wxPaintEvent& event);

    std::vector<std::vector<TouchSpan>> m_spans;
    double m_left = 0;
    double m_right = 1;
    int m_xLeft = 0;
    int m_xRight = 0;
};
