/*
 * Draws the chart into an off-screen bitmap, encodes it as PNG in memory and hands the finished
 * bytes to the file writer. The title is measured first, because its size decides how large the
 * bitmap must be; the layers then plot themselves below it through a shifted origin. The title
 * text is composed separately, and the caller passes it back in.
 */
#include "ui/record/ChartPicture.h"

#include "ChartLibrary.h"
#include "UiText.h"
#include "params/ParameterHeader.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>

namespace {

constexpr int kTitlePadding = 4;

wxImage DrawChart(mpWindow& chart, const wxString& title)
{
    const wxSize size = chart.GetClientSize();
    // A memory DC needs a bitmap selected before it can measure text; one pixel is enough.
    wxBitmap measureBitmap(1, 1);
    wxMemoryDC measure(measureBitmap);
    measure.SetFont(chart.GetFont());
    const wxSize titleSize = measure.GetTextExtent(title);
    const int titleHeight = titleSize.y + 2 * kTitlePadding;
    // A chart 300 pixels wide with a title of 412 gives 412 + 2 * 4 = 420. The 1 keeps the bitmap
    // valid when both are empty.
    const int width = std::max({size.x, titleSize.x + 2 * kTitlePadding, 1});

    wxBitmap picture(width, std::max(size.y, 1) + titleHeight);
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(chart.GetFont());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(title, kTitlePadding, kTitlePadding);
    // Each layer draws itself only while it is visible, as on screen, below the title.
    dc.SetDeviceOrigin(0, titleHeight);
    dc.SetBackground(wxBrush(chart.GetBackgroundColour()));
    dc.SetBrush(wxBrush(chart.GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    for (unsigned i = 0; i < chart.CountAllLayers(); ++i)
        chart.GetLayer(static_cast<int>(i))->Plot(dc, chart);
    // The bitmap has to be released from the DC before it is converted.
    dc.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
}

} // namespace

wxString ChartTitle(const ChartTitleFacts& facts)
{
    return wxString::Format(Tr("通道%d (TK%d)    触发阈值 %d    %.1f–%.1f 秒    %s    %s"), facts.channel,
                            facts.mapping, facts.threshold, facts.firstSeconds, facts.lastSeconds, facts.link,
                            facts.when.Format("%Y-%m-%d %H:%M"));
}

bool SaveChartPng(mpWindow& chart, const wxString& title, const std::string& path)
{
    wxMemoryOutputStream png;
    {
        // The caller says what went wrong; the toolkit's own message box would say it twice.
        wxLogNull quiet;
        if (!DrawChart(chart, title).SaveFile(png, wxBITMAP_TYPE_PNG))
            return false;
    }
    // Encoding has succeeded by now, so a failure before this point never touches path.
    std::string bytes(png.GetLength(), '\0');
    png.CopyTo(bytes.data(), bytes.size());
    return WriteFileAtomically(path, bytes);
}
