#pragma once
// An invisible first layer that switches the chart's drawing to plain, unsmoothed lines for the
// layers after it, as the desktop's classic line drawing does: smoothing a thick 250-point curve
// on every repaint costs more than everything else the chart draws.
#include "ChartLibrary.h"

#include <wx/dc.h>
#include <wx/graphics.h>

class AliasedDrawingLayer : public ChartLayerWithoutBounds {
public:
    void Plot(wxDC& dc, mpWindow&) override
    {
        if (wxGraphicsContext* context = dc.GetGraphicsContext())
            context->SetAntialiasMode(wxANTIALIAS_NONE);
    }
};
