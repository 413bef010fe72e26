// touchtuner-bare-dc: the same 250-point curve in the program's curve pen, scaled to the window and
// drawn with the device context's own calls (one DrawLines into a buffered paint), unsmoothed as
// the program's chart draws it, nothing else. The floor for a window that repaints the curve as
// often as the program's chart does.
#include "BareChartApp.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include <algorithm>

namespace {

class PlainDcChart : public wxWindow, public BareChart {
public:
    explicit PlainDcChart(wxWindow& parent) : wxWindow(&parent, wxID_ANY)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &PlainDcChart::OnPaint, this);
    }

    wxWindow& Window() override { return *this; }

    void ShowCurve(const std::vector<double>& xs, const std::vector<double>& ys) override
    {
        m_xs = xs;
        m_ys = ys;
        Refresh();
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxBufferedPaintDC dc(this);
        if (wxGraphicsContext* context = dc.GetGraphicsContext())
            context->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (m_xs.size() < 2)
            return;
        const wxSize size = GetClientSize();
        const auto [low, high] = std::minmax_element(m_ys.begin(), m_ys.end());
        const double spanX = std::max(m_xs.back() - m_xs.front(), 1.0);
        const double spanY = std::max(*high - *low, 1.0);
        m_points.resize(m_xs.size());
        for (size_t i = 0; i < m_xs.size(); ++i)
            m_points[i] = wxPoint(int((m_xs[i] - m_xs.front()) / spanX * (size.x - 1)),
                                  int((*high - m_ys[i]) / spanY * (size.y - 1)));
        dc.SetPen(m_pen);
        dc.DrawLines(int(m_points.size()), m_points.data());
    }

    wxPen m_pen{wxColour(0, 255, 0), 2, wxPENSTYLE_SOLID};
    std::vector<double> m_xs;
    std::vector<double> m_ys;
    std::vector<wxPoint> m_points;
};

class PlainDcApp : public BareChartApp {
    BareChart& MakeChart(wxWindow& parent) override { return *new PlainDcChart(parent); }
};

} // namespace

wxIMPLEMENT_APP(PlainDcApp);
