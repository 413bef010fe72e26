#include "ui/record/ChartPicture.h"

#include "ChartLibrary.h"
#include "params/ParameterHeader.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

wxImage DrawChart(mpWindow& chart)
{
    const wxSize size = chart.GetClientSize();
    wxBitmap picture(std::max(size.x, 1), std::max(size.y, 1));
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(chart.GetBackgroundColour()));
    dc.Clear();
    // Each layer draws itself only while it is visible, as on screen.
    for (unsigned i = 0; i < chart.CountAllLayers(); ++i)
        chart.GetLayer(static_cast<int>(i))->Plot(dc, chart);
    dc.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
}

} // namespace

bool SaveChartPng(mpWindow& chart, const std::string& path)
{
    wxMemoryOutputStream png;
    {
        // The caller says what went wrong; the toolkit's own message box would say it twice.
        wxLogNull quiet;
        if (!DrawChart(chart).SaveFile(png, wxBITMAP_TYPE_PNG))
            return false;
    }
    std::string bytes(png.GetLength(), '\0');
    png.CopyTo(bytes.data(), bytes.size());
    return WriteFileAtomically(path, bytes);
}
