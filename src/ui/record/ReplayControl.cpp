#include "ui/record/ReplayControl.h"

#include "UiText.h"

#include <wx/button.h>
#include <wx/choice.h>

#include "debug/TouchController.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// As often as the HID bridge delivers at its fastest; at 16x a tick hands on a batch.
constexpr int kTimerIntervalMs = 5;

uint64_t NowMs()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Records looked at in one go: a long recording is never copied whole.
constexpr size_t kScanPiece = size_t(1) << 16;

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

ReplayControl::ReplayControl(wxButton& playButton, wxChoice& speedChoice, Hooks hooks)
    : m_playButton(playButton)
    , m_speedChoice(speedChoice)
    , m_hooks(std::move(hooks))
{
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

void ReplayControl::Load(std::unique_ptr<SampleHistory> recording)
{
    Stop();
    m_source.reset();
    m_recording = std::move(recording);
    m_channels = m_recording ? RecordedChannels(*m_recording) : 0;
    if (m_recording)
        m_source = std::make_unique<ReplaySource>(*m_recording, m_hooks.deliver);
    ShowState();
}

void ReplayControl::SessionRunning(bool running)
{
    m_sessionRunning = running;
    if (running)
        Load(nullptr);
    ShowState();
}

void ReplayControl::Play()
{
    if (!m_source || m_sessionRunning)
        return;
    if (m_source->Finished() || m_source->Position() == 0) {
        m_source->Rewind();
        m_hooks.starting();
    }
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
    m_source->Advance(NowMs());
    if (m_source->Finished()) {
        Stop();
        m_hooks.ended();
    }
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
}
