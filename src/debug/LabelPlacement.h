#pragma once
// Where the chart's line labels stand beside the plot: each as near its line's height as it can,
// none over another, all between the plot's top and bottom.
#include <vector>

struct LabelSlot {
    int wantedTop = 0; // where the label's top would centre it on its line
    int height = 0;
};

// The tops of the labels, in the order given: overlapping labels are pushed apart (the lower one
// down, and all of them up again where the bottom is reached), gap pixels between neighbours.
// When they cannot all fit, they stack down from top.
std::vector<int> PlaceLabels(const std::vector<LabelSlot>& labels, int top, int bottom, int gap);
