/*
 * Drives a ReplaySource from a GUI timer: each tick passes the current time to the source, which
 * hands records to the deliver hook, and the position bar then follows the source's clock.
 * Loading, seeking and rewinding only note that the chart must start again; Play acts on that note
 * before the source runs, and a seek during playback acts on it at once. ShowState derives the
 * button, the speed choice and the bar from the source and the session flag, so it is called after
 * either changes.
 */
#include "ui/record/ReplayControl.h"

#include "ButtonCaptions.h"
#include "UiText.h"
#include "ui/record/ReplayPositionBar.h"

#include <wx/button.h>
#include <wx/choice.h>

#include "debug/TouchController.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// As often as the HID bridge delivers at its fastest; at 16x a tick hands on a batch.
constexpr int kTimerIntervalMs = 5;
// A jump back this soon after a marker passes it for the one before.
constexpr uint64_t kBackJumpGraceMs = 1000;

// The steady clock does not jump when the system time is set, so a replay keeps its pace. Its
// values mean something only relative to each other.
uint64_t NowMs()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Records looked at in one go: a long recording is never copied whole.
constexpr size_t kScanPiece = size_t(1) << 16;

// Both the highest channel number and the highest touch bit count: records up to channel 3 with a
// mask of 0x0020 (bit 5) give 6 channels. The result is capped at the rows there are to show.
int RecordedChannels(const SampleHistory& recording)
{
    std::vector<SampleRecord> records;
    int channels = 0;
    uint16_t masks = 0;
    for (uint64_t next = recording.FirstIndex();; next += records.size()) {
        recording.Read(next, kScanPiece, records);
        if (records.empty())
            break;
        for (const SampleRecord& record : records) {
            channels = std::max(channels, record.channel);
            masks = static_cast<uint16_t>(masks | record.touchMask);
        }
    }
    for (int bit = 0; bit < 16; ++bit) {
        if ((masks >> bit) & 1)
            channels = std::max(channels, bit + 1);
    }
    return std::min(channels, kChannelRows);
}

} // namespace

ReplayControl::ReplayControl(wxButton& playButton, wxChoice& speedChoice, wxWindow& barParent, Hooks hooks)
    : m_playButton(playButton)
    , m_speedChoice(speedChoice)
    , m_hooks(std::move(hooks))
{
    m_bar = new ReplayPositionBar(&barParent, {[this](uint64_t timeMs) { Seek(timeMs); },
                                               [this](int direction) { JumpToMarker(direction); }});
    m_bar->Hide();
    SetButtonCaptions(m_playButton, {Tr("播放"), Tr("停止播放")});
    m_playButton.Bind(wxEVT_BUTTON, &ReplayControl::OnPlayButton, this);
    m_speedChoice.Bind(wxEVT_CHOICE, &ReplayControl::OnSpeedChoice, this);
    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, &ReplayControl::OnTimer, this);
    ShowState();
}

ReplayControl::~ReplayControl()
{
    m_timer.Stop();
    m_playButton.Unbind(wxEVT_BUTTON, &ReplayControl::OnPlayButton, this);
    m_speedChoice.Unbind(wxEVT_CHOICE, &ReplayControl::OnSpeedChoice, this);
}

void ReplayControl::Load(std::unique_ptr<SampleHistory> recording, MarkerList markers)
{
    // Stopped while the old source still exists; the source then goes before the history it was
    // built on.
    Stop();
    m_source.reset();
    m_recording = std::move(recording);
    m_markers = std::move(markers);
    m_channels = m_recording ? RecordedChannels(*m_recording) : 0;
    m_restartChart = true;
    if (m_recording) {
        m_source = std::make_unique<ReplaySource>(*m_recording, m_hooks.deliver);
        m_bar->SetSpan(m_source->StartMs(), m_source->EndMs());
    }
    ShowState();
}

void ReplayControl::SessionRunning(bool running)
{
    m_sessionRunning = running;
    // A session's start drops the recording and its markers, so after the session the play button
    // stays disabled until another Load.
    if (running)
        Load(nullptr);
    ShowState();
}

void ReplayControl::Play()
{
    if (!m_source || m_sessionRunning)
        return;
    // Playing after the end begins anew from the first record. After a stop midway neither this
    // nor the restart below applies, and the chart simply goes on.
    if (m_source->Finished()) {
        m_source->Rewind();
        m_restartChart = true;
    }
    if (m_restartChart)
        Restart();
    m_source->Play(ChosenSpeed(), NowMs());
    m_timer.Start(kTimerIntervalMs);
    ShowState();
}

void ReplayControl::Stop()
{
    m_timer.Stop();
    if (m_source)
        m_source->Pause(NowMs());
    ShowState();
}

void ReplayControl::Advance()
{
    if (!Playing())
        return;
    const uint64_t now = NowMs();
    m_source->Advance(now);
    m_bar->ShowTime(m_source->ClockAt(now));
    if (m_source->Finished()) {
        // Stopped before the hook is called, so the hook runs with the timer off and the controls
        // already updated.
        Stop();
        m_hooks.ended();
    }
}

void ReplayControl::Restart()
{
    m_restartChart = false;
    m_hooks.starting();
}

void ReplayControl::Seek(uint64_t timeMs)
{
    if (!m_source || m_sessionRunning)
        return;
    const uint64_t now = NowMs();
    m_source->Seek(timeMs, now);
    m_restartChart = true;
    // A replay under way shows the new place at once; a stopped one when it plays.
    if (Playing())
        Restart();
    m_bar->ShowTime(m_source->ClockAt(now));
}

bool ReplayControl::JumpToMarker(int direction)
{
    if (!m_source || m_sessionRunning)
        return false;
    const uint64_t place = PlaceMs();
    // Playing at 5400 with markers at 2000 and 5000, a jump back searches before 4400 and finds
    // 2000; without the grace each press would land on 5000 again as the replay runs on. Stopped
    // at 5400, it finds 5000. The min keeps the unsigned subtraction from wrapping: at 300 only
    // 300 is taken off.
    const Marker* marker = direction < 0 ? m_markers.Before(place - std::min(place, Playing() ? kBackJumpGraceMs : 0))
                                         : m_markers.After(place);
    if (marker == nullptr)
        return false;
    Seek(marker->timeMs);
    return true;
}

uint64_t ReplayControl::PlaceMs() const
{
    return m_source ? m_source->ClockAt(NowMs()) : 0;
}

void ReplayControl::OnPlayButton(wxCommandEvent&)
{
    if (Playing())
        Stop();
    else
        Play();
}

void ReplayControl::OnSpeedChoice(wxCommandEvent&)
{
    // Playing again at the new speed goes on from where the replay is.
    if (Playing())
        m_source->Play(ChosenSpeed(), NowMs());
}

void ReplayControl::OnTimer(wxTimerEvent&)
{
    Advance();
}

ReplaySpeed ReplayControl::ChosenSpeed() const
{
    // Follows the order of the entries in the choice; with nothing selected the speed is the
    // normal one.
    switch (m_speedChoice.GetSelection()) {
    case 1:
        return ReplaySpeed::Fast;
    case 2:
        return ReplaySpeed::Fastest;
    default:
        return ReplaySpeed::Normal;
    }
}

void ReplayControl::ShowState()
{
    m_playButton.SetLabel(Playing() ? Tr("停止播放") : Tr("播放"));
    const bool usable = m_source != nullptr && !m_sessionRunning;
    m_playButton.Enable(usable);
    m_speedChoice.Enable(usable);
    // The parent is laid out only when the bar appears or goes, as this runs on every start and
    // stop.
    if (m_bar->IsShown() != usable) {
        m_bar->Show(usable);
        m_bar->GetParent()->Layout();
    }
}
