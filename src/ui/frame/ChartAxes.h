#pragma once
// How the chart's axes read: integer labels on nice steps (debug/AxisTicks.h), none clipped at the
// chart's edges, and a value range that ends on labelled ticks. The value axis's steps follow the
// plot's height alone, so they stay the same whatever the chart's width.
#include "ChartLibrary.h"

#include <wx/gdicmn.h>

// The plot area in the chart's pixels: the chart less its margins.
wxRect PlotArea(mpWindow& chart);

// The margin under the plot that the X axis's ticks and labels take: no more, so that a short
// window keeps its height for the plot.
int BottomMargin(wxWindow& chart);

// Draws the X axis along the plot's bottom and the Y axis along its left side, with their labels
// in the margins.
void DrawChartAxes(wxDC& dc, mpWindow& chart);

// Fits the view to the layers' bounding boxes as the library does, with the value range widened
// to the ticks of its step.
void FitChartToTicks(mpWindow& chart);
