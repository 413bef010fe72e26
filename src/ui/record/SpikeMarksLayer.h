#pragma once
// The marks of a paused chart's spikes: a small triangle at each spike as drawn (on the plot's
// edge when it lies past the values shown), pointing the way the sample left the valid band.
#include "ChartLibrary.h"

#include <utility>
#include <vector>

class SpikeMarksLayer : public ChartLayerWithoutBounds {
public:
    struct Mark {
        double x = 0;  // in the chart's coordinates, as drawn
        double y = 0;
        bool high = false;
    };

    void SetMarks(std::vector<Mark> marks) { m_marks = std::move(marks); }
    const std::vector<Mark>& Marks() const { return m_marks; }

    void Plot(wxDC& dc, mpWindow& chart) override;

private:
    std::vector<Mark> m_marks;
};
