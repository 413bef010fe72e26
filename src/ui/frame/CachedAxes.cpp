#include "CachedAxes.h"

#include <wx/dcmemory.h>

void CachedScaleX::Plot(wxDC& dc, mpWindow& window)
{
    const View view{window.GetPosX(), window.GetPosY(), window.GetScaleX(), window.GetScaleY(),
                    window.GetScrX(), window.GetScrY(), dc.GetContentScaleFactor()};
    if (m_picture.IsOk() && view == m_pictureView) {
        dc.DrawBitmap(m_picture, 0, 0, false);
        return;
    }
    DrawChartAxes(dc, window);
    // At the chart's own density, so that a scaled screen gets sharp labels.
    m_picture.CreateWithDIPSize(wxSize(view.width, view.height), view.density);
    wxMemoryDC picture(m_picture);
    if (picture.Blit(0, 0, view.width, view.height, &dc, 0, 0))
        m_pictureView = view;
    else
        m_picture = wxBitmap(); // this DC cannot be read back: draw the axes every time
}
