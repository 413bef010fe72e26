#pragma once
// The chart as a PNG picture, drawn as the plot draws itself and saved through the writer that
// replaces a file only once the new one is whole: a failed save leaves the old picture in place.
#include <string>

class mpWindow;

// path is UTF-8; false when the picture could not be made or written whole.
bool SaveChartPng(mpWindow& chart, const std::string& path);
