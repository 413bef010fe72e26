#include "ui/record/HistoryChart.h"

#include "ChartAxes.h"
#include "ButtonCaptions.h"
#include "ChartWindow.h"
#include "UiText.h"
#include "debug/SampleWindow.h"
#include "record/DecimatedCurve.h"
#include "record/MarkerPlacement.h"
#include "record/TouchSpans.h"
#include "ui/record/MarkerLayer.h"
#include "ui/record/CursorLineLayer.h"
#include "ui/record/SpikeMarksLayer.h"
#include "ui/record/TouchTimelinePanel.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace {

// One wheel step zooms by a quarter.
constexpr double kZoomStep = 0.8;
// A drag on the value axis doubles or halves the values shown per this many pixels.
constexpr double kPixelsPerDoubling = 100;

// Whether the board said the record's own channel was touched; the mask holds 16 channels.
bool OwnChannelTouched(const SampleRecord& record)
{
    // Channel 3 is bit 2 of the mask, value 4. The range is tested first because channel 0 would
    // shift by a negative count.
    return record.channel >= 1 && record.channel <= 16 && ((record.touchMask >> (record.channel - 1)) & 1) != 0;
}

// The heights of a level line's two ends.
std::vector<double> Pair(double value)
{
    return {value, value};
}

} // namespace

HistoryChart::HistoryChart(const Parts& parts, std::function<int()> channelCount,
                           std::function<int()> chartedChannel)
    : m_parts(parts)
    , m_channelCount(std::move(channelCount))
    , m_chartedChannel(std::move(chartedChannel))
{
    m_curve = new mpPolygon(wxEmptyString);
    m_threshold = new mpPolygon(wxEmptyString);
    m_curve->SetPen(wxPen(wxColour(0, 255, 0), 2, wxPENSTYLE_SOLID));
    m_threshold->SetPen(wxPen(wxColour(0, 0, 255), 1, wxPENSTYLE_DOT));
    m_parts.plot->AddLayer(m_curve, false);
    m_parts.plot->AddLayer(m_threshold, false);
    m_threshold->ShowName(false);
    m_markerLayer = new MarkerLayer;
    m_parts.plot->AddLayer(m_markerLayer, false);
    m_spikeMarks = new SpikeMarksLayer;
    m_cursor = new CursorLineLayer;
    m_parts.plot->AddLayer(m_spikeMarks, false);
    m_parts.plot->AddLayer(m_cursor, false);

    SetButtonCaptions(*m_parts.pauseButton, {Tr("暂停"), Tr("继续")});
    m_parts.pauseButton->Bind(wxEVT_BUTTON, &HistoryChart::OnPauseButton, this);
    m_parts.fitButton->SetLabel(Tr("适合全部"));
    m_parts.fitButton->Disable();
    m_parts.fitButton->Bind(wxEVT_BUTTON, &HistoryChart::OnFitButton, this);
    // Bound to the plot itself, these come before its own mouse handling, which they pass on
    // while the chart is live.
    m_parts.plot->Bind(wxEVT_MOUSEWHEEL, &HistoryChart::OnWheel, this);
    m_parts.plot->Bind(wxEVT_LEFT_DOWN, &HistoryChart::OnLeftDown, this);
    m_parts.plot->Bind(wxEVT_LEFT_UP, &HistoryChart::OnLeftUp, this);
    m_parts.plot->Bind(wxEVT_MOTION, &HistoryChart::OnMotion, this);
    m_parts.plot->Bind(wxEVT_LEAVE_WINDOW, &HistoryChart::OnLeave, this);
    m_parts.plot->Bind(wxEVT_RIGHT_DOWN, &HistoryChart::SwallowWhilePaused, this);
    m_parts.plot->Bind(wxEVT_RIGHT_UP, &HistoryChart::SwallowWhilePaused, this);
    m_parts.plot->Bind(wxEVT_MIDDLE_DOWN, &HistoryChart::SwallowWhilePaused, this);
    // The chart repaints fewer times than it ticks: the strip follows what is drawn, not the ticks.
    m_parts.plot->SetRefreshListener([this] { OnPlotRefresh(); });
    m_parts.plot->Bind(wxEVT_PAINT, &HistoryChart::OnPlotPaint, this);
}

HistoryChart::~HistoryChart()
{
    m_parts.plot->Unbind(wxEVT_MOUSEWHEEL, &HistoryChart::OnWheel, this);
    m_parts.plot->Unbind(wxEVT_LEFT_DOWN, &HistoryChart::OnLeftDown, this);
    m_parts.plot->Unbind(wxEVT_LEFT_UP, &HistoryChart::OnLeftUp, this);
    m_parts.plot->Unbind(wxEVT_MOTION, &HistoryChart::OnMotion, this);
    m_parts.plot->Unbind(wxEVT_LEAVE_WINDOW, &HistoryChart::OnLeave, this);
    m_parts.plot->Unbind(wxEVT_RIGHT_DOWN, &HistoryChart::SwallowWhilePaused, this);
    m_parts.plot->Unbind(wxEVT_RIGHT_UP, &HistoryChart::SwallowWhilePaused, this);
    m_parts.plot->Unbind(wxEVT_MIDDLE_DOWN, &HistoryChart::SwallowWhilePaused, this);
    m_parts.plot->Unbind(wxEVT_PAINT, &HistoryChart::OnPlotPaint, this);
    m_parts.plot->SetRefreshListener({});
    m_parts.pauseButton->Unbind(wxEVT_BUTTON, &HistoryChart::OnPauseButton, this);
    m_parts.fitButton->Unbind(wxEVT_BUTTON, &HistoryChart::OnFitButton, this);
}

void HistoryChart::Pause()
{
    if (m_paused)
        return;
    m_paused = true;
    // A recording opens at its full length; the session opens with the span that Reset gives by
    // default.
    if (m_recording != nullptr)
        ShowWholeHistory();
    else
        m_view.Reset(m_session.FirstIndex(), m_session.EndIndex());
    // Drops a value zoom left from an earlier pause.
    m_values.Fit();
    for (mpLayer* layer : m_parts.liveLayers)
        layer->SetVisible(false);
    m_curve->SetVisible(true);
    m_threshold->SetVisible(true);
    m_parts.pauseButton->SetLabel(Tr("继续"));
    m_parts.fitButton->Enable();
    Draw();
}

// Does nothing while live, so callers may use it without asking first. The drag flags are cleared
// because the button may still be down, and its release would then be passed on to the plot
// without ending the drag here.
void HistoryChart::Continue()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_dragging = false;
    m_zoomingValues = false;
    // Empty layers have no bounds, so the fit below sees the live layers alone, as before the pause.
    m_curve->setPoints({}, {}, false);
    m_threshold->setPoints({}, {}, false);
    m_spikeMarks->SetMarks({});
    m_cursor->SetPixel(std::nullopt);
    m_parts.fitButton->Disable();
    for (mpLayer* layer : m_parts.liveLayers)
        layer->SetVisible(true);
    FitChartToTicks(*m_parts.plot);
    m_parts.pauseButton->SetLabel(Tr("暂停"));
    m_parts.readout->SetLabel(wxEmptyString);
    ShowLiveTimeline();
}

void HistoryChart::SessionRunning(bool running)
{
    // The end of a session only ends the pause: its samples and markers stay and can still be
    // looked at by pausing again. A start drops the recording and empties both.
    Continue();
    if (running) {
        m_recording = nullptr;
        m_recordingMarkers = nullptr;
        m_session.Clear();
        m_sessionMarkers.Clear();
    }
}

void HistoryChart::ShowRecording(const SampleHistory& recording, const MarkerList& markers)
{
    // Pause returns at once when already paused, so an earlier pause has to end first or the new
    // recording would not be drawn.
    Continue();
    m_recording = &recording;
    m_recordingMarkers = &markers;
    Pause();
}

void HistoryChart::FollowFeed()
{
    Continue();
    // m_recordingMarkers stays set on purpose: ShownMarkers goes on giving the recording's markers
    // while the feed fills m_session again.
    m_recording = nullptr;
    m_session.Clear();
    m_sessionMarkers.Clear();
}

void HistoryChart::Redraw()
{
    if (m_paused)
        Draw();
    else
        m_parts.plot->Refresh(false);
}

void HistoryChart::OnPlotRefresh()
{
    if (m_paused)
        return;
    m_liveEnd = m_session.EndIndex();
    ShowLiveTimeline();
}

void HistoryChart::OnPlotPaint(wxPaintEvent& event)
{
    // Skip lets the plot paint itself once this handler returns, so markers and underlay set below
    // are part of the same paint. While paused, Draw has already set them.
    event.Skip();
    if (!m_paused)
        ShowLiveTimeline();
}

void HistoryChart::ShowLiveTimeline()
{
    // The live curve is the window of the last 250 samples at x = 0, 2, 4 ...
    const uint64_t end = std::clamp(m_liveEnd, m_session.FirstIndex(), m_session.EndIndex());
    const uint64_t first = LiveFirst(end);
    ShowTimeline(m_session, first, end, static_cast<double>(first), static_cast<double>(end), 0.0,
                 2.0 * static_cast<double>(end - first));
}

uint64_t HistoryChart::LiveFirst(uint64_t end) const
{
    return end - std::min<uint64_t>(end - m_session.FirstIndex(), static_cast<uint64_t>(HistoryViewRange::kLiveSpan));
}

void HistoryChart::ThresholdMoved()
{
    if (m_paused)
        Draw();
}

void HistoryChart::Draw()
{
    const SampleHistory& shown = Shown();
    // Comes before anything reads the view, as the history's ends may have moved since the last
    // drawing.
    m_view.Bound(shown.FirstIndex(), shown.EndIndex());
    const double left = m_view.Left();
    const double right = m_view.Right();
    // Rounds outwards so that the curve reaches both edges: a view from 10.4 to 20.2 reads samples
    // 10 to 20, with end at 21. A left edge below 0 starts at 0.
    const auto from = static_cast<uint64_t>(std::max(0.0, std::floor(left)));
    const auto count = static_cast<size_t>(std::ceil(right) - static_cast<double>(from));
    const uint64_t end = from + count;

    const int width = std::max(m_parts.plot->GetClientSize().x, 1);
    DecimateCurve(shown, from, end, static_cast<size_t>(width), m_xs, m_ys);

    // The live line is level, so its lowest value is its height.
    const double threshold = m_parts.thresholdLine->GetMinY();
    // Fitted anew at each drawing from the values in view; the user's zoom, kept in m_values, is
    // applied on top.
    m_fittedValues = FittedValueSpan(m_ys, threshold);
    m_shownValues = m_values.Shown(m_fittedValues);
    std::vector<SpikeMarksLayer::Mark> marks;
    // The fit above needs the values before this step; the marks and the curve both take their
    // heights from m_ys after it, so they agree.
    for (const SpikeMark& spike : ClipToSpan(m_ys, m_shownValues))
        marks.push_back({m_xs[spike.index], m_ys[spike.index], spike.high});
    m_curve->setPoints(m_xs, m_ys, false);
    m_spikeMarks->SetMarks(std::move(marks));
    m_threshold->setPoints({left, right}, Pair(threshold), false);
    m_threshold->SetName(m_parts.thresholdLine->GetName());
    // The plot's scale must be set before ShowTimeline, which asks it for pixels.
    m_parts.plot->Fit(left, right, m_shownValues.low, m_shownValues.high);
    ShowTimeline(shown, from, end, left, right, left, right);
}

void HistoryChart::ShowTimeline(const SampleHistory& history, uint64_t first, uint64_t end, double left,
                                double right, double plotLeft, double plotRight)
{
    std::vector<uint64_t> markers;
    const double xPerSample = right > left ? (plotRight - plotLeft) / (right - left) : 1.0;
    const double xAtZero = plotLeft - left * xPerSample;
    if (m_underlay)
        m_underlay(history, first, end, xAtZero, xPerSample);
    ShowMarkers(history, first, end, xAtZero, xPerSample, markers);
    // The strip stands under the plot, both in the same panel: the chart's pixels are carried over.
    mpWindow& plot = *m_parts.plot;
    const int shift = plot.GetPosition().x - m_parts.timeline->GetPosition().x;
    const int xLeft = plot.x2p(plotLeft) + shift;
    const int xRight = plot.x2p(plotRight) + shift;
    m_parts.timeline->ShowSpans(FindTouchSpans(history, first, end, m_channelCount()), std::move(markers), left, right,
                           xLeft, xRight, m_chartedChannel());
}

bool HistoryChart::ShownSeconds(double& first, double& last) const
{
    const SampleHistory& shown = Shown();
    uint64_t from = 0;
    uint64_t end = 0;
    if (m_paused) {
        from = static_cast<uint64_t>(std::max(0.0, std::ceil(m_view.Left())));
        end = static_cast<uint64_t>(std::max(0.0, std::ceil(m_view.Right())));
    } else {
        end = shown.EndIndex();
        from = LiveFirst(end);
    }
    from = std::max(from, shown.FirstIndex());
    end = std::min(end, shown.EndIndex());
    std::vector<SampleRecord> one;
    if (end <= from || shown.Read(from, 1, one) != from || one.empty())
        return false;
    first = static_cast<double>(one.front().timeMs) / 1000.0;
    if (shown.Read(end - 1, 1, one) != end - 1 || one.empty())
        return false;
    last = static_cast<double>(one.front().timeMs) / 1000.0;
    return true;
}

void HistoryChart::ShowMarkers(const SampleHistory& history, uint64_t first, uint64_t end, double xAtZero,
                               double xPerSample, std::vector<uint64_t>& indexes)
{
    std::vector<MarkerLayer::Line> lines;
    // The sample numbers go to the strip and the lines to the plot, both from one placement, so a
    // marker stands at the same sample on each.
    for (const PlacedMarker& placed : PlaceMarkers(history, ShownMarkers(), first, end)) {
        indexes.push_back(placed.index);
        const wxString text = wxString::FromUTF8(placed.marker->text);
        lines.push_back({xAtZero + static_cast<double>(placed.index) * xPerSample,
                         text.empty() ? Tr("标记") : text});
    }
    m_markerLayer->Show(std::move(lines));
}

double HistoryChart::ShareAt(int x) const
{
    // 0 is the view's left edge and 1 its right: in a view from 100 to 300, a pixel at sample 150
    // gives 0.25. It relies on the last Draw having fitted the plot to m_view.
    return (m_parts.plot->p2x(x) - m_view.Left()) / m_view.Span();
}

double HistoryChart::ValueShareAt(int y) const
{
    return (m_parts.plot->p2y(y) - m_shownValues.low) / m_shownValues.Height();
}

std::optional<int> HistoryChart::CursorPixel() const
{
    return m_cursor->Pixel();
}

bool HistoryChart::SampleAtPixel(int x, uint64_t& index, SampleRecord& record) const
{
    // Between samples or past the ends, m_view decides which index is meant, if any.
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
    wxString text = wxString::Format(Tr("样本 %llu    时间 %.3f 秒    数值 %d    通道 %d    %s"),
                                     static_cast<unsigned long long>(index),
                                     static_cast<double>(record.timeMs) / 1000.0, record.sample, record.channel,
                                     OwnChannelTouched(record) ? Tr("触摸") : Tr("未触摸"));
    if (IsSampleSpike(record.sample))
        text += Tr("    超出有效范围");
    m_parts.readout->SetLabel(text);
}

void HistoryChart::ShowCursor(std::optional<int> x)
{
    // Moving straight up or down keeps the column, and no repaint is needed.
    if (m_cursor->Pixel() == x)
        return;
    m_cursor->SetPixel(x);
    // A repaint is enough: the curve's points have not changed, so the history is not read again.
    m_parts.plot->Refresh(false);
}

void HistoryChart::ZoomValues(double factor, int y)
{
    // The share is taken from the values last drawn, so the zoom is centred on the height under
    // the mouse.
    m_values.Zoom(factor, ValueShareAt(y), m_fittedValues);
    Draw();
}

void HistoryChart::OnWheel(wxMouseEvent& event)
{
    if (!m_paused) {
        event.Skip();
        return;
    }
    // Factors of 0.8 and 1.25 undo each other, so a step in and a step out give the same span
    // again.
    const double factor = event.GetWheelRotation() > 0 ? kZoomStep : 1.0 / kZoomStep;
    if (event.ControlDown()) {
        ZoomValues(factor, event.GetY());
        return;
    }
    m_view.Zoom(factor, ShareAt(event.GetX()));
    Draw();
    // The zoom can bring another sample under a mouse that has not moved.
    ShowReadout(event.GetX());
}

void HistoryChart::OnLeftDown(wxMouseEvent& event)
{
    if (!m_paused) {
        event.Skip();
        return;
    }
    // No mouse capture: a drag that leaves the plot ends there (the next motion has no button down).
    if (event.GetX() < PlotArea(*m_parts.plot).GetLeft()) {
        m_zoomingValues = true;
        m_dragY = event.GetY();
        // Kept for the whole drag, so the zoom stays centred on where it began and does not follow
        // the mouse.
        m_valueAnchor = ValueShareAt(event.GetY());
        return;
    }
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
    m_zoomingValues = false;
}

void HistoryChart::OnMotion(wxMouseEvent& event)
{
    if (!m_paused) {
        event.Skip();
        return;
    }
    if (m_zoomingValues && event.LeftIsDown() && event.GetY() != m_dragY) {
        // Upwards zooms in.
        const double factor = std::pow(2.0, (event.GetY() - m_dragY) / kPixelsPerDoubling);
        m_dragY = event.GetY();
        m_values.Zoom(factor, m_valueAnchor, m_fittedValues);
        Draw();
        return;
    }
    if (m_dragging && event.LeftIsDown() && event.GetX() != m_dragX) {
        // Both pixels are converted at the current scale, before Draw moves the plot. Dragging to
        // the right gives a negative distance, which brings earlier samples into view.
        const double moved = m_parts.plot->p2x(m_dragX) - m_parts.plot->p2x(event.GetX());
        m_dragX = event.GetX();
        // Pan takes a share of the span, not a number of samples.
        m_view.Pan(moved / m_view.Span());
        Draw();
    }
    ShowReadout(event.GetX());
    const wxRect plot = PlotArea(*m_parts.plot);
    // Over the axis or the margin the line is hidden.
    const bool inPlot = event.GetX() >= plot.GetLeft() && event.GetX() <= plot.GetRight();
    ShowCursor(inPlot ? std::optional<int>(event.GetX()) : std::nullopt);
}

void HistoryChart::OnLeave(wxMouseEvent& event)
{
    // Passed on even while paused, so that the plot can also finish its own handling of the mouse
    // leaving.
    event.Skip();
    if (!m_paused)
        return;
    m_parts.readout->SetLabel(wxEmptyString);
    ShowCursor(std::nullopt);
}

void HistoryChart::SwallowWhilePaused(wxMouseEvent& event)
{
    // The plot's own menu and zoom box would act on the live view's settings.
    if (!m_paused)
        event.Skip();
}

void HistoryChart::OnFitButton(wxCommandEvent&)
{
    if (!m_paused)
        return;
    // Only the view is reset here; Draw comes once, after the values are fitted too.
    ShowWholeHistory();
    m_values.Fit();
    Draw();
}

void HistoryChart::ShowWholeHistory()
{
    const SampleHistory& shown = Shown();
    // The third argument is the span: samples 200 to 1199 have an end of 1200 and ask for 1000.
    m_view.Reset(shown.FirstIndex(), shown.EndIndex(), static_cast<double>(shown.EndIndex() - shown.FirstIndex()));
}

void HistoryChart::OnPauseButton(wxCommandEvent&)
{
    // Pause and Continue set the caption themselves, so it also stays right when a recording or a
    // session changes the state.
    if (m_paused)
        Continue();
    else
        Pause();
}
