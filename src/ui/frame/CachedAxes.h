#pragma once
// The chart's two axes. Drawing them measures and draws every tick label again, which costs as
// much as the rest of a repaint; yet they change only with the view. So the X axis draws both axes
// once per view onto the freshly cleared chart, keeps that picture, and later repaints copy it.
// They are the chart's first layers, so the picture also holds the chart's background.
#include "ChartAxes.h"
#include "ChartLibrary.h"

#include <wx/bitmap.h>

class CachedScaleY : public ChartScaleY {
public:
    using ChartScaleY::ChartScaleY;
    // Drawn together with the X axis (ChartAxes.h).
    void Plot(wxDC&, mpWindow&) override {}
};

class CachedScaleX : public ChartScaleX {
public:
    using ChartScaleX::ChartScaleX;
    void Plot(wxDC& dc, mpWindow& window) override;

private:
    struct View {
        double posX, posY, scaleX, scaleY;
        int width, height;
        // Device pixels per unit of the picture: a saved chart picture's drawing has its own.
        double density;
        bool operator==(const View& o) const
        {
            return posX == o.posX && posY == o.posY && scaleX == o.scaleX && scaleY == o.scaleY &&
                   width == o.width && height == o.height && density == o.density;
        }
    };

    wxBitmap m_picture;
    View m_pictureView{};
};
