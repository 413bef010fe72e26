// touchtuner-bare-mathplot: the chart library's plot with its own two axes and a 250-point curve in
// the program's curve pen, fitted and repainted whole as the program's chart is. What the program's
// chart costs beyond this is the cost of its own layers and of everything else in its window.
#include "BareChartApp.h"
#include "ChartLibrary.h"

namespace {

class MathPlotChart : public mpWindow, public BareChart {
public:
    explicit MathPlotChart(wxWindow& parent) : mpWindow(&parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0)
    {
        AddLayer(new mpScaleX(wxEmptyString, mpALIGN_BOTTOM, true, mpX_NORMAL), true);
        AddLayer(new mpScaleY(wxEmptyString, mpALIGN_LEFT, true), true);
        m_curve = new mpFXYVector(wxEmptyString);
        m_curve->SetPen(wxPen(wxColour(0, 255, 0), 2, wxPENSTYLE_SOLID));
        m_curve->SetContinuity(true);
        AddLayer(m_curve, true);
        EnableDoubleBuffer(true);
    }

    wxWindow& Window() override { return *this; }

    void ShowCurve(const std::vector<double>& xs, const std::vector<double>& ys) override
    {
        m_curve->SetData(xs, ys);
        Fit();
    }

private:
    mpFXYVector* m_curve = nullptr;
};

class MathPlotApp : public BareChartApp {
    BareChart& MakeChart(wxWindow& parent) override { return *new MathPlotChart(parent); }
};

} // namespace

wxIMPLEMENT_APP(MathPlotApp);
