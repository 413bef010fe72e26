#include "CachedAxes.h"

#include <wx/dcmemory.h>

CachedScaleX::CachedScaleX(CachedScaleY& yAxis, const wxString& name, int flags, bool ticks, unsigned int type)
    : ChartScaleX(name, flags, ticks, type)
    , m_yAxis(yAxis)
{
}

void CachedScaleX::Plot(wxDC& dc, mpWindow& window)
{
    const View view{window.GetPosX(), window.GetPosY(), window.GetScaleX(), window.GetScaleY(),
                    window.GetScrX(), window.GetScrY()};
    if (m_picture.IsOk() && view == m_pictureView) {
        dc.DrawBitmap(m_picture, 0, 0, false);
        return;
    }
    ChartScaleX::Plot(dc, window);
    m_yAxis.PlotAxis(dc, window);
    m_picture.Create(view.width, view.height);
    wxMemoryDC picture(m_picture);
    if (picture.Blit(0, 0, view.width, view.height, &dc, 0, 0))
        m_pictureView = view;
    else
        m_picture = wxBitmap(); // this DC cannot be read back: draw the axes every time
}
