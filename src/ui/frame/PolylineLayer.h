#pragma once
// The live curve. The chart library draws a polygon's outline a line at a time, every line its own
// stroke: 250 strokes a repaint were the largest part of the chart's drawing. This layer keeps the
// same points and pen and strokes the curve once, as one polyline: the same outline, but for a
// pixel here and there where two lines meet (a join where the library has two round caps). It is
// still the library's polygon, whose points set the fit.
#include "ChartLibrary.h"

#include <wx/dc.h>

#include <vector>

class PolylineLayer : public mpPolygon {
public:
    PolylineLayer() : mpPolygon(wxEmptyString) {}

    void Plot(wxDC& dc, mpWindow& chart) override
    {
        // The points as the library keeps them for its own drawing (at the layer's resting pose, the
        // points given to setPoints).
        if (!IsVisible() || m_trans_shape_xs.empty())
            return;
        m_points.resize(m_trans_shape_xs.size());
        for (size_t i = 0; i < m_trans_shape_xs.size(); ++i)
            m_points[i] = wxPoint(chart.x2p(m_trans_shape_xs[i]), chart.y2p(m_trans_shape_ys[i]));
        dc.SetPen(GetPen());
        // A single point is a dot of the pen's width, as the library draws it.
        if (m_points.size() == 1)
            dc.DrawLine(m_points[0], m_points[0]);
        else
            dc.DrawLines(static_cast<int>(m_points.size()), m_points.data());
    }

private:
    std::vector<wxPoint> m_points; // kept, so that a repaint allocates nothing
};
