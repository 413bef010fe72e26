#pragma once
// The labels of the chart's horizontal lines (the maximum and the threshold, live or paused), drawn
// in the margin right of the plot at their lines' heights, pushed apart where two lines lie close,
// so that no label covers the curve or another label. A line's label is its layer's name: every
// visible horizontal polygon with a name is labelled here, and draws no name of its own.
#include "ChartLibrary.h"
#include "TextDrawing.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

wxString MaxLineLabel(int value);
wxString ThresholdLineLabel(int value);

class LineLabelsLayer : public ChartLayerWithoutBounds {
public:
    // The right margin that holds the widest label that the lines can carry.
    static int MarginWidth(wxWindow& chart);

    void Plot(wxDC& dc, mpWindow& chart) override;

    struct Placed {
        wxString text;
        wxColour colour;
        wxRect box; // in the chart's pixels
    };
    // Where each visible line's label stands, its size taken from extents.
    static std::vector<Placed> Place(wxDC& dc, mpWindow& chart, TextExtents& extents);

private:
    TextExtents m_extents;
    TextPictures m_pictures;
};
