#pragma once
// A small plot of each channel's idle level against time, one line per channel in its own colour,
// with the minutes along the bottom and the level's range at the side.
#include "record/DriftSummary.h"

#include <wx/panel.h>

#include <vector>

class DriftPlot : public wxPanel {
public:
    DriftPlot(wxWindow* parent, std::vector<ChannelDrift> drifts);

    // The colour of the nth line (0 for the first channel shown).
    static wxColour LineColour(size_t n);

private:
    void OnPaint(wxPaintEvent& event);

    std::vector<ChannelDrift> m_drifts;
};
