#pragma once
// A drawing of the chart's layers alone, on a cleared white picture of the chart's size, as a
// repaint draws them.
#include "ChartLibrary.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <functional>

inline wxImage DrawOnClearedChart(mpWindow& window, const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(window.GetScrX(), window.GetScrY());
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

inline bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}
