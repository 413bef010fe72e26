#pragma once
// What the tuning guide's dialog needs of the main window: the board's channels, the window's own
// channel selection, the rows of the table, the chart it is placed beside, the results kept across
// the guide's runs, the status bar and the session's markers.
#include "tuning/TuningReport.h"
#include "tuning/TuningResults.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

struct TuningGuideHost {
    int channelCount = 0;
    std::string link; // for the report's comment line
    // The window's, outliving the dialog: a later run adds to them.
    TuningResults* results = nullptr;
    // Charts the 1-based channel as the operator's pick in the channel selector would.
    std::function<void(int channel)> selectChannel;
    std::function<ReportChannelRow(int channel)> channelRow;
    // Puts thresholds into the channels' rows as if the operator had typed them, as one edit
    // (undone at once).
    struct Adopted {
        int channel;
        int threshold;
    };
    std::function<void(const std::vector<Adopted>& thresholds)> adoptThresholds;
    std::function<void(const wxString& text, bool error)> report;
    // Where the chart is on the screen.
    std::function<wxRect()> chartScreenRect;
    // Marks a step of the guide on the session's chart and recording.
    std::function<void(const wxString& text)> mark;
};
