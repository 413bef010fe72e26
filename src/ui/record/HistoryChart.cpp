#include "ui/record/HistoryChart.h"

#include "ChartLibrary.h"
#include "UiText.h"
#include "record/DecimatedCurve.h"
#include "record/TouchSpans.h"
#include "ui/record/TouchTimelinePanel.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace {

// One wheel step zooms by a quarter.
constexpr double kZoomStep = 0.8;
// Room above and below the paused curve, as a share of its height; above it the line labels stand.
constexpr double kFootroom = 0.05;
constexpr double kHeadroom = 0.12;

std::vector<double> Pair(double value)
{
    return {value, value};
}

} // namespace

HistoryChart::HistoryChart(const Parts& parts, std::function<int()> channelCount)
    : m_parts(parts)
    , m_channelCount(std::move(channelCount))
{
    m_curve = new mpPolygon(wxEmptyString);
    m_threshold = new mpPolygon(wxEmptyString);
    m_curve->SetPen(wxPen(wxColour(0, 255, 0), 2, wxPENSTYLE_SOLID));
    m_threshold->SetPen(wxPen(wxColour(0, 0, 255), 1, wxPENSTYLE_DOT));
    m_parts.plot->AddLayer(m_curve, false);
    m_parts.plot->AddLayer(m_threshold, false);

    m_parts.pauseButton->SetLabel(Tr("暂停"));
    m_parts.pauseButton->Bind(wxEVT_BUTTON, &HistoryChart::OnPauseButton, this);
    // Bound to the plot itself, these come before its own mouse handling, which they pass on
    // while the chart is live.
    m_parts.plot->Bind(wxEVT_MOUSEWHEEL, &HistoryChart::OnWheel, this);
    m_parts.plot->Bind(wxEVT_LEFT_DOWN, &HistoryChart::OnLeftDown, this);
    m_parts.plot->Bind(wxEVT_LEFT_UP, &HistoryChart::OnLeftUp, this);
    m_parts.plot->Bind(wxEVT_MOTION, &HistoryChart::OnMotion, this);
    m_parts.plot->Bind(wxEVT_RIGHT_DOWN, &HistoryChart::SwallowWhilePaused, this);
    m_parts.plot->Bind(wxEVT_RIGHT_UP, &HistoryChart::SwallowWhilePaused, this);
    m_parts.plot->Bind(wxEVT_MIDDLE_DOWN, &HistoryChart::SwallowWhilePaused, this);
    // The chart repaints fewer times than it ticks: the strip follows what is drawn, not the ticks.
    m_parts.plot->Bind(wxEVT_PAINT, &HistoryChart::OnPlotPaint, this);
}

HistoryChart::~HistoryChart()
{
    m_parts.plot->Unbind(wxEVT_MOUSEWHEEL, &HistoryChart::OnWheel, this);
    m_parts.plot->Unbind(wxEVT_LEFT_DOWN, &HistoryChart::OnLeftDown, this);
    m_parts.plot->Unbind(wxEVT_LEFT_UP, &HistoryChart::OnLeftUp, this);
    m_parts.plot->Unbind(wxEVT_MOTION, &HistoryChart::OnMotion, this);
    m_parts.plot->Unbind(wxEVT_RIGHT_DOWN, &HistoryChart::SwallowWhilePaused, this);
    m_parts.plot->Unbind(wxEVT_RIGHT_UP, &HistoryChart::SwallowWhilePaused, this);
    m_parts.plot->Unbind(wxEVT_MIDDLE_DOWN, &HistoryChart::SwallowWhilePaused, this);
    m_parts.plot->Unbind(wxEVT_PAINT, &HistoryChart::OnPlotPaint, this);
    m_parts.pauseButton->Unbind(wxEVT_BUTTON, &HistoryChart::OnPauseButton, this);
}

void HistoryChart::Pause()
{
    if (m_paused)
        return;
    m_paused = true;
    const SampleHistory& shown = Shown();
    if (m_recording != nullptr)
        m_view.Reset(shown.FirstIndex(), shown.EndIndex(), static_cast<double>(shown.EndIndex() - shown.FirstIndex()));
    else
        m_view.Reset(shown.FirstIndex(), shown.EndIndex());
    for (mpPolygon* layer : m_parts.liveLayers)
        layer->SetVisible(false);
    m_curve->SetVisible(true);
    m_threshold->SetVisible(true);
    // The live chart keeps equal scales on both axes; a stretch of history needs its own.
    m_parts.plot->LockAspect(false);
    m_parts.pauseButton->SetLabel(Tr("继续"));
    Draw();
}

void HistoryChart::Continue()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_dragging = false;
    // Empty layers have no bounds, so the fit below sees the live layers alone, as before the pause.
    m_curve->setPoints({}, {}, false);
    m_threshold->setPoints({}, {}, false);
    for (mpPolygon* layer : m_parts.liveLayers)
        layer->SetVisible(true);
    m_parts.plot->LockAspect(true);
    FitChart(*m_parts.plot);
    m_parts.pauseButton->SetLabel(Tr("暂停"));
    m_parts.readout->SetLabel(wxEmptyString);
    ShowLiveTimeline();
}

void HistoryChart::SessionRunning(bool running)
{
    Continue();
    if (running) {
        m_recording = nullptr;
        m_session.Clear();
    }
}

void HistoryChart::ShowRecording(const SampleHistory& recording)
{
    Continue();
    m_recording = &recording;
    Pause();
}

void HistoryChart::FollowFeed()
{
    Continue();
    m_recording = nullptr;
    m_session.Clear();
}

void HistoryChart::OnPlotPaint(wxPaintEvent& event)
{
    event.Skip();
    if (!m_paused)
        ShowLiveTimeline();
}

void HistoryChart::ShowLiveTimeline()
{
    // The live curve is the window of the last 250 samples at x = 0, 2, 4 ...
    const uint64_t end = m_session.EndIndex();
    const uint64_t first = end - std::min<uint64_t>(end - m_session.FirstIndex(),
                                                    static_cast<uint64_t>(HistoryViewRange::kLiveSpan));
    ShowTimeline(m_session, first, end, static_cast<double>(first), static_cast<double>(end), 0.0,
                 2.0 * static_cast<double>(end - first));
}

void HistoryChart::ThresholdMoved()
{
    if (m_paused)
        Draw();
}

void HistoryChart::Draw()
{
    const SampleHistory& shown = Shown();
    m_view.Bound(shown.FirstIndex(), shown.EndIndex());
    const double left = m_view.Left();
    const double right = m_view.Right();
    const auto from = static_cast<uint64_t>(std::max(0.0, std::floor(left)));
    const auto count = static_cast<size_t>(std::ceil(right) - static_cast<double>(from));
    const uint64_t end = from + count;

    const int width = std::max(m_parts.plot->GetClientSize().x, 1);
    DecimateCurve(shown, from, end, static_cast<size_t>(width), m_xs, m_ys);
    m_curve->setPoints(m_xs, m_ys, false);

    const double threshold = m_parts.thresholdLine->GetMinY();
    m_threshold->setPoints({left, right}, Pair(threshold), false);
    m_threshold->SetName(m_parts.thresholdLine->GetName());
    double low = threshold;
    double high = threshold;
    if (!m_ys.empty()) {
        const auto [lowest, highest] = std::minmax_element(m_ys.begin(), m_ys.end());
        low = std::min(low, *lowest);
        high = std::max(high, *highest);
    }
    const double height = std::max(high - low, 10.0);
    m_parts.plot->Fit(left, right, low - height * kFootroom, high + height * kHeadroom);
    ShowTimeline(shown, from, end, left, right, left, right);
}

void HistoryChart::ShowTimeline(const SampleHistory& history, uint64_t first, uint64_t end, double left,
                                double right, double plotLeft, double plotRight)
{
    // The strip stands under the plot, both in the same panel: the chart's pixels are carried over.
    mpWindow& plot = *m_parts.plot;
    const int shift = plot.GetPosition().x - m_parts.timeline->GetPosition().x;
    const int xLeft = plot.x2p(plotLeft) + shift;
    const int xRight = plot.x2p(plotRight) + shift;
    m_parts.timeline->Show(FindTouchSpans(history, first, end, m_channelCount()), left, right, xLeft, xRight);
}

double HistoryChart::ShareAt(int x) const
{
    return (m_parts.plot->p2x(x) - m_view.Left()) / m_view.Span();
}

bool HistoryChart::SampleAtPixel(int x, uint64_t& index, SampleRecord& record) const
{
    const std::optional<uint64_t> at = m_view.IndexAt(ShareAt(x));
    if (!m_paused || !at)
        return false;
    std::vector<SampleRecord> one;
    if (Shown().Read(*at, 1, one) != *at || one.empty())
        return false;
    index = *at;
    record = one.front();
    return true;
}

void HistoryChart::ShowReadout(int x)
{
    uint64_t index = 0;
    SampleRecord record;
    if (!SampleAtPixel(x, index, record)) {
        m_parts.readout->SetLabel(wxEmptyString);
        return;
    }
    m_parts.readout->SetLabel(wxString::Format(Tr("样本 %llu    时间 %.3f 秒    数值 %d    通道 %d"),
                                               static_cast<unsigned long long>(index),
                                               static_cast<double>(record.timeMs) / 1000.0, record.sample,
                                               record.channel));
}

void HistoryChart::OnWheel(wxMouseEvent& event)
{
    if (!m_paused) {
        event.Skip();
        return;
    }
    m_view.Zoom(event.GetWheelRotation() > 0 ? kZoomStep : 1.0 / kZoomStep, ShareAt(event.GetX()));
    Draw();
    ShowReadout(event.GetX());
}

void HistoryChart::OnLeftDown(wxMouseEvent& event)
{
    if (!m_paused) {
        event.Skip();
        return;
    }
    // No mouse capture: a drag that leaves the plot ends there (the next motion has no button down).
    m_dragging = true;
    m_dragX = event.GetX();
}

void HistoryChart::OnLeftUp(wxMouseEvent& event)
{
    if (!m_paused) {
        event.Skip();
        return;
    }
    m_dragging = false;
}

void HistoryChart::OnMotion(wxMouseEvent& event)
{
    if (!m_paused) {
        event.Skip();
        return;
    }
    if (m_dragging && event.LeftIsDown() && event.GetX() != m_dragX) {
        const double moved = m_parts.plot->p2x(m_dragX) - m_parts.plot->p2x(event.GetX());
        m_dragX = event.GetX();
        m_view.Pan(moved / m_view.Span());
        Draw();
    }
    ShowReadout(event.GetX());
}

void HistoryChart::SwallowWhilePaused(wxMouseEvent& event)
{
    // The plot's own menu and zoom box would act on the live view's settings.
    if (!m_paused)
        event.Skip();
}

void HistoryChart::OnPauseButton(wxCommandEvent&)
{
    if (m_paused)
        Continue();
    else
        Pause();
}
