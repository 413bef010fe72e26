#include "ChartWindow.h"

#include <algorithm>

ChartWindow::ChartWindow(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : mpWindow(parent, id, position, size, style)
{
    Bind(wxEVT_PAINT, &ChartWindow::PrepareBuffer, this);
    // Another screen density may bring other font metrics.
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        m_charHeight = 0;
        event.Skip();
    });
}

void ChartWindow::PrepareBuffer(wxPaintEvent& event)
{
    // Skipped first, so that the library's handler still paints after any of the returns below.
    event.Skip();
    if (!m_enableDoubleBuffer)
        return;
    const wxSize size = GetClientSize();
    const double scale = GetContentScaleFactor();
    if (m_buff_bmp != nullptr && m_last_lx == size.x && m_last_ly == size.y && m_buff_bmp->GetScaleFactor() == scale)
        return;
    // A bitmap must not be deleted while a DC has it selected.
    m_buff_dc.SelectObject(wxNullBitmap);
    delete m_buff_bmp;
    m_buff_bmp = new wxBitmap;
    m_buff_bmp->CreateWithDIPSize(wxSize(std::max(size.x, 1), std::max(size.y, 1)), scale);
    m_buff_dc.SelectObject(*m_buff_bmp);
    // The size is recorded with the buffer, so the next paint at the same size and scale reuses
    // it.
    m_last_lx = size.x;
    m_last_ly = size.y;
}

int ChartWindow::GetCharHeight() const
{
    if (m_charHeight == 0)
        m_charHeight = mpWindow::GetCharHeight();
    return m_charHeight;
}

void ChartWindow::Refresh(bool eraseBackground, const wxRect* rect)
{
    if (m_refreshListener)
        m_refreshListener();
    mpWindow::Refresh(eraseBackground, rect);
}

bool ChartWindow::SetFont(const wxFont& font)
{
    m_charHeight = 0;
    return mpWindow::SetFont(font);
}
