#pragma once
// The chart as a PNG picture, drawn as the plot draws itself under a title line that says what it
// shows, and saved through the writer that replaces a file only once the new one is whole: a failed
// save leaves the old picture in place.
#include <wx/datetime.h>
#include <wx/string.h>

#include <string>

class mpWindow;

struct ChartTitleFacts {
    int channel = 1;  // from 1
    int mapping = 0;  // the key it reads, TK0 ...
    int threshold = 0;
    double firstSeconds = 0; // the span of samples shown
    double lastSeconds = 0;
    wxString link;           // the link or the recording the samples came from
    wxDateTime when;
};

wxString ChartTitle(const ChartTitleFacts& facts);

// path is UTF-8; false when the picture could not be made or written whole. The picture is as wide
// as the chart, or as the title where that is wider.
bool SaveChartPng(mpWindow& chart, const wxString& title, const std::string& path);
