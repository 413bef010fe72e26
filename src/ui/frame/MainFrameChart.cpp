#include "MainFrame.h"

#include "AliasedDrawingLayer.h"
#include "CachedAxes.h"
#include "ChannelSwitchLayer.h"
#include "ChartAxes.h"
#include "ChartWindow.h"
#include "LineLabels.h"
#include "PolylineLayer.h"
#include "ui/record/ReferenceLayer.h"

#include "StatusColours.h"

#include <algorithm>

namespace {

// The max and threshold lines span the whole 250-point window (x = 0 .. 498).
constexpr double kLineEndX = 499.0;
// The lines are examined on every 9th tick.
constexpr int8_t kLineUpdateInterval = 8;

std::vector<double> LineAt(double value)
{
    return {value, value};
}

} // namespace

void MainFrame::SetupChart()
{
    // Room above for the top value label, right of the plot for the line labels.
    m_mathPlot->SetMargins(m_mathPlot->GetCharHeight(), LineLabelsLayer::MarginWidth(*m_mathPlot),
                           BottomMargin(*m_mathPlot), 70);
    // A plot with value labels at both ends, four lines apart; a shorter window scrolls instead.
    m_mathPlot->SetMinSize(wxSize(-1, m_mathPlot->GetMarginTop() + 4 * m_mathPlot->GetCharHeight() +
                                          m_mathPlot->GetMarginBottom()));
    m_mathPlot->AddLayer(new AliasedDrawingLayer, false);
    auto* yAxis = new CachedScaleY(wxEmptyString, mpALIGN_LEFT, true);
    auto* xAxis = new CachedScaleX(wxEmptyString, mpALIGN_BOTTOM, true, mpX_NORMAL);
    xAxis->SetDrawOutsideMargins(false);
    yAxis->SetDrawOutsideMargins(false);
    m_mathPlot->AddLayer(xAxis, true);
    m_mathPlot->AddLayer(yAxis, true);

    // A compared reference's curve is drawn first, under the chart's own.
    m_referenceLayer = new ReferenceLayer;
    m_mathPlot->AddLayer(m_referenceLayer, false);
    m_sampleLayer = new PolylineLayer;
    m_maxLayer = new mpPolygon(wxEmptyString);
    m_thresholdLayer = new mpPolygon(wxEmptyString);
    m_mathPlot->AddLayer(m_sampleLayer, true);
    m_mathPlot->AddLayer(m_maxLayer, true);
    m_mathPlot->AddLayer(m_thresholdLayer, true);
    m_switchLayer = new ChannelSwitchLayer;
    m_mathPlot->AddLayer(m_switchLayer, true);
    m_mathPlot->AddLayer(new LineLabelsLayer, true);
    m_maxLayer->ShowName(false);
    m_thresholdLayer->ShowName(false);
    m_sampleLayer->SetPen(wxPen(wxColour(0, 255, 0), 2, wxPENSTYLE_SOLID));
    m_maxLayer->SetPen(wxPen(wxColour(255, 0, 0), 1, wxPENSTYLE_DOT));
    m_thresholdLayer->SetPen(wxPen(wxColour(0, 0, 255), 1, wxPENSTYLE_DOT));

    const std::vector<double> initialXs{1, 500};
    m_maxLayer->setPoints(initialXs, LineAt(0), false);
    m_thresholdLayer->setPoints(initialXs, LineAt(50), false);

    m_mathPlot->EnableDoubleBuffer(true);
#ifdef __WXGTK3__
    // A repaint of the chart goes through every window it lies in. Each of them would make a
    // drawing context for an erase event that nobody handles, asking the toolkit's style for its
    // font and colours every time: a tenth of the streaming window's CPU. Their theme background is
    // drawn all the same.
    for (wxWindow* window = m_mathPlot->GetParent(); window != nullptr; window = window->GetParent()) {
        if (window->GetBackgroundStyle() == wxBG_STYLE_ERASE)
            window->SetBackgroundStyle(wxBG_STYLE_SYSTEM);
        if (window->IsTopLevel())
            break;
    }
#endif
    // The value axis takes the plot's height whatever its width: no locked aspect.
    FitChartToTicks(*m_mathPlot);
}

ChartView MainFrame::CurrentChartView() const
{
    return ChartView{m_mathPlot->GetPosX(), m_mathPlot->GetPosY(), m_mathPlot->GetScaleX(), m_mathPlot->GetScaleY()};
}

void MainFrame::RefreshChart()
{
    m_sampleWindow.CopyPlot(0, m_tickXs, m_tickYs);
    m_sampleLayer->setPoints(m_tickXs, m_tickYs, false);
    m_switchLayer->SetSwitches(m_sampleWindow.BreakXs());
    if (m_tickXs.size() < 2)
        return;

    const std::vector<double> lineXs{m_tickXs.front(), kLineEndX};
    int16_t curveMax = 0;
    for (double y : m_tickYs)
        curveMax = std::max(curveMax, static_cast<int16_t>(y));
    m_sampleWindow.RaiseWindowMax(curveMax);
    const int16_t windowMax = m_sampleWindow.WindowMax();

    if (lineUpdateTicks > kLineUpdateInterval) {
        if (lastDrawnMax != windowMax) {
            m_maxLayer->setPoints(lineXs, LineAt(windowMax), false);
            m_maxLayer->SetName(MaxLineLabel(windowMax));
            lastDrawnMax = windowMax;
            m_chartRepaint.MarkChanged();
        }
        if (lastDrawnThreshold != m_shownThreshold) {
            const int32_t channel = m_currentChannel;
            if (channel >= 1 && channel <= kChannelTableSize) {
                m_shownThreshold = static_cast<int16_t>(m_threshold[channel - 1]);
                m_thresholdLayer->setPoints(lineXs, LineAt(m_shownThreshold), false);
                m_thresholdLayer->SetName(ThresholdLineLabel(m_shownThreshold));
            }
            lastDrawnThreshold = m_shownThreshold;
            m_chartRepaint.MarkChanged();
        }
        lineUpdateTicks = 0;
    }
    ++lineUpdateTicks;
    // Fitting repaints the whole chart; it also undoes an operator's zoom, which counts as a change.
    const auto now = ChartRepaintGate::Clock::now();
    if (m_chartRepaint.ShouldRepaint(m_tickYs, CurrentChartView(), now)) {
        FitChartToTicks(*m_mathPlot);
        m_chartRepaint.Painted(m_tickYs, CurrentChartView(), now);
    }

    // Once, when the highlight's time is up: the bar's colour is slow to ask of the toolkit.
    if (m_statusTicks == kStatusHighlightTicks)
        EndSuccessHighlight();
    if (m_statusTicks <= kStatusHighlightTicks)
        ++m_statusTicks;
}
