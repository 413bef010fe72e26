// Samples from either link into the sample window, the worker threads and the touch indicators.
#include "MainFrame.h"

#include "StatusColours.h"
#include "ui/record/HistoryChart.h"

#include <wx/button.h>

#include <chrono>

namespace {

constexpr auto kChartTickPause = std::chrono::milliseconds(20);
// The indicators follow the touch mask from the 52nd tick of a session on (about a second).
constexpr uint32_t kIndicatorDelayTicks = 50;

} // namespace

bool MainFrame::StartChartThread()
{
    std::lock_guard<std::mutex> hold(m_chartThreadLock);
    if (m_chartThread.joinable() || m_closing)
        return false;
    chartStopRequested = false;
    m_chartThread = std::thread(&MainFrame::ChartThread, this);
    return true;
}

void MainFrame::StopChartThread()
{
    // Held over the join so that a producer cannot start a new chart thread half-way.
    std::lock_guard<std::mutex> hold(m_chartThreadLock);
    if (!m_chartThread.joinable())
        return;
    chartStopRequested = true;
    m_chartThread.join();
}

void MainFrame::ChartThread()
{
    while (!chartStopRequested) {
        // At most one tick waits for the GUI thread: a busy display merges ticks, never queues them.
        if (!m_tickPending.exchange(true)) {
            CallAfter([this] {
                m_tickPending = false;
                ChartTick();
            });
        }
        std::this_thread::sleep_for(kChartTickPause);
    }
}

void MainFrame::ChartTick()
{
    // A paused chart keeps what the operator is looking at; the history goes on filling.
    if (!m_historyChart->Paused())
        RefreshChart();
    UpdateSignalReadout();
    UpdateKeyPanel();
    if (m_indicatorDelayTicks > kIndicatorDelayTicks)
        UpdateTouchIndicators();
    else
        ++m_indicatorDelayTicks;
}

void MainFrame::ParseSerialInput(const uint8_t* data, size_t size)
{
    m_serialLink.Feed(data, size);
}

void MainFrame::OnChannelSettings(const ChannelSettingsFrame& frame)
{
    SerialFrameHeard();
    if (m_tableInbox.PostSettings(frame.channelIndex, frame.mapping, frame.threshold))
        CallAfter(&MainFrame::ApplyTableFromWire);
}

void MainFrame::OnChannelCount(const ChannelCountFrame& frame)
{
    SerialFrameHeard();
    if (m_tableInbox.PostCount(frame.count))
        CallAfter(&MainFrame::ApplyTableFromWire);
}

void MainFrame::OnStreamedChannel(int32_t channel)
{
    SerialFrameHeard();
    m_currentChannel = channel;
}

void MainFrame::ApplyTableFromWire()
{
    const ChannelTableInbox::Pending pending = m_tableInbox.Take();
    TakeStreamedReadBack(pending);
    for (int i = 0; i < kChannelTableSize; ++i) {
        if (pending.settingsSet[i]) {
            m_channelMap[i] = pending.mapping[i];
            m_threshold[i] = pending.threshold[i];
        }
    }
    TakeBoardTable(pending.settingsSet);
    if (!pending.countSet) {
        // The board sends its count first: settings that follow it refresh the rows already shown.
        for (int i = 0; i < std::min<int>(m_channelCount, kChannelRows); ++i) {
            if (pending.settingsSet[i]) {
                ShowChannelMapping(i);
                ShowChannelThreshold(i);
                ShowSelectorItem(i);
            }
        }
        return;
    }
    // The window has ten rows; a larger count from the wire is capped there.
    m_channelCount = std::min<int8_t>(pending.count, kChannelRows);
    TakeBoardCount(m_channelCount);
    ShowChannelSettings();
    SetChannelRowsEnabled(m_channelCount, true);
}

void MainFrame::AddSamples(const int16_t* samples, size_t count)
{
    double x = 0.0;
    for (size_t i = 0; i < count; ++i) {
        AppendPoint(PlotPoint{x, static_cast<double>(samples[i])}, 0);
        x += 1.0;
    }
    StartChartThread();
}

void MainFrame::AppendPoint(const PlotPoint& point, size_t series)
{
    m_sampleWindow.AppendPoint(point, series);
}

void MainFrame::UpdateTouchIndicators()
{
    const uint16_t touchMask = m_chartInput.TouchMask();
    const int32_t currentIndex = m_currentChannel - 1;
    const int count = std::min<int>(ShownChannels(), kChannelRows);
    for (int i = 0; i < count; ++i) {
        const wxColour& colour = (touchMask >> i) & 1 ? kChannelTouchedColour : kChannelUsableColour;
        if (m_chanButtons[i]->GetBackgroundColour() != colour)
            m_chanButtons[i]->SetBackgroundColour(colour);
        if (i == currentIndex && m_buttonDebugChan->GetBackgroundColour() != colour)
            m_buttonDebugChan->SetBackgroundColour(colour);
    }
}
