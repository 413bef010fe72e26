#pragma once
// What the tuning guide's dialog needs of the main window: the board's channels, the window's own
// channel selection, the rows of the table, the chart it is placed beside, the results kept across
// the guide's runs and the status bar.
#include "tuning/TuningReport.h"
#include "tuning/TuningResults.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <string>

struct TuningGuideHost {
    int channelCount = 0;
    std::string link; // for the report's comment line
    // The window's, outliving the dialog: a later run adds to them.
    TuningResults* results = nullptr;
    // Charts the 1-based channel as the operator's pick in the channel selector would.
    std::function<void(int channel)> selectChannel;
    std::function<ReportChannelRow(int channel)> channelRow;
    // Puts a threshold into the channel's row as if the operator had typed it.
    std::function<void(int channel, int threshold)> adoptThreshold;
    std::function<void(const wxString& text, bool error)> report;
    // Where the chart is on the screen.
    std::function<wxRect()> chartScreenRect;
};
