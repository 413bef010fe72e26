#include "ui/scan/ScanControl.h"

#include "UiText.h"
#include "ui/scan/ScanBarView.h"

#include <wx/button.h>
#include <wx/spinctrl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace {

// Often enough for a bar to follow a finger, seldom enough to cost little.
constexpr int kAdvanceMs = 100;

// A steady clock, so changes to the system's time cannot stretch or cut a dwell.
uint64_t SteadyMs()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

} // namespace

ScanControl::ScanControl(wxButton& button, wxSpinCtrlDouble& dwell, ScanBarView& view, SampleFeed& feed,
                         Hooks hooks)
    : m_button(button), m_dwell(dwell), m_view(view), m_feed(feed), m_hooks(std::move(hooks)), m_timer(this)
{
    m_dwell.SetRange(ScanSettings::kMinDwellMs / 1000.0, ScanSettings::kMaxDwellMs / 1000.0);
    m_dwell.SetIncrement(0.1);
    m_dwell.SetDigits(1);
    m_dwell.SetValue(ScanSettings{}.dwellMs / 1000.0);
    m_dwell.SetToolTip(Tr("扫描时在每个通道停留的时间（秒），下次开始扫描时生效"));
    m_button.Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Toggle(); });
    // A scan needs a running session, on either link.
    m_button.Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_hooks.sessionActive()); });
    // The window's idle pass brings only the controls that ask for it up to date.
    m_button.SetExtraStyle(m_button.GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Advance(); });
    m_view.Hide();
    ShowState();
}

ScanControl::~ScanControl()
{
    // The feed was given a reference to m_inbox, so it must be unsubscribed before that member is
    // destroyed.
    m_timer.Stop();
    if (m_subscribed)
        m_feed.Unsubscribe(m_inbox);
}

void ScanControl::Toggle()
{
    if (Scanning())
        Stop();
    else
        Start();
}

void ScanControl::Start()
{
    const std::vector<ScanTarget> targets = m_hooks.targets();
    if (!m_hooks.sessionActive() || targets.empty())
        return;
    ScanSettings settings;
    settings.dwellMs = static_cast<uint64_t>(std::lround(m_dwell.GetValue() * 1000.0));
    const auto select = [this](int channel) {
        // Charting a channel may lead back into ChannelChosen; the flag makes it ignore selections
        // made by the scan itself.
        m_selecting = true;
        m_hooks.chart(channel);
        m_selecting = false;
    };
    Begin(std::make_unique<ChannelScan>(targets, settings, select, SteadyMs));
    ShowView(true);
    m_scan->Start(m_hooks.charted());
    ShowState();
}

void ScanControl::FollowReplay()
{
    const std::vector<ScanTarget> targets = m_hooks.targets();
    if (targets.empty())
        return;
    // Without a select callback the scan follows channels and chooses none. The view is not shown
    // yet; ShowBars does that.
    Begin(std::make_unique<ChannelScan>(targets, ScanSettings{}, nullptr, SteadyMs));
    m_scan->Follow();
}

void ScanControl::Begin(std::unique_ptr<ChannelScan> scan)
{
    // Ends an earlier scan's subscription first, so the inbox is not subscribed twice.
    End();
    m_scan = std::move(scan);
    m_labels = m_hooks.labels();
    // ShowBars indexes labels by target, so a short list is padded with empty labels.
    m_labels.resize(m_scan->TargetCount());
    m_figures = m_scan->Figures();
    // Discards samples left from an earlier scan, which would otherwise be counted in this one.
    m_inbox.Take();
    m_feed.Subscribe(m_inbox);
    m_subscribed = true;
    m_timer.Start(kAdvanceMs);
}

void ScanControl::Stop()
{
    if (!m_scan || !m_scan->Running())
        return;
    m_scan->Stop();
    End();
    // No new samples, so the figures stay; redrawing updates which bar is framed.
    ShowBars({});
    ShowState();
}

void ScanControl::ChannelChosen()
{
    if (m_selecting || !Scanning())
        return;
    // Abandon rather than Stop, because the chart must stay on the channel just chosen.
    m_scan->Abandon();
    End();
    ShowBars({});
    ShowState();
}

void ScanControl::End()
{
    m_timer.Stop();
    // The flag makes End harmless to repeat: Begin calls it even when nothing is subscribed.
    if (m_subscribed) {
        m_feed.Unsubscribe(m_inbox);
        m_subscribed = false;
    }
}

void ScanControl::SessionRunning(bool running)
{
    if (running) {
        // A new session's bars start empty; a replay that fills them has given way.
        End();
        m_scan.reset();
        ShowView(false);
    } else {
        Stop();
    }
    ShowState();
}

void ScanControl::Advance()
{
    if (!m_scan || !m_scan->Running())
        return;
    const std::vector<SampleRecord> taken = m_inbox.Take();
    for (const SampleRecord& record : taken) {
        m_scan->OnSample(record);
        // A sample can end the scan; the rest of the batch is then not fed to it.
        if (!m_scan->Running())
            break;
    }
    if (m_scan->SwitchIgnored()) {
        m_hooks.report(wxString::Format(Tr(">> 目标板未切换到通道%d，扫描已停止"), m_scan->ScannedChannel()), true);
        Stop();
        return;
    }
    ShowBars(taken);
}

void ScanControl::ShowBars(const std::vector<SampleRecord>& taken)
{
    // Only the channels that had samples are measured again.
    std::set<int> fed;
    for (const SampleRecord& record : taken)
        fed.insert(record.channel);
    std::vector<ScanBar> bars;
    int visited = 0;
    for (size_t i = 0; i < m_figures.size(); ++i) {
        // Figures, labels and targets share one index; channels without new samples keep their
        // last figures.
        if (fed.count(m_figures[i].target.channel) != 0)
            m_figures[i] = m_scan->FiguresAt(i);
        if (m_figures[i].visits > 0)
            ++visited;
        bars.push_back(BarOf(m_figures[i], m_labels[i], m_figures[i].target.channel == m_scan->ScannedChannel()));
    }
    // A replay shows the bars once it has brought a second channel: a one-channel recording needs none.
    if (m_scan->Following() && visited > 1)
        ShowView(true);
    m_view.SetBars(std::move(bars));
}

void ScanControl::ShowState()
{
    const bool scanning = Scanning();
    m_button.SetLabel(scanning ? Tr("停止扫描") : Tr("扫描全部通道"));
    // The dwell is read only in Start, so the box is locked while a change would have no effect.
    m_dwell.Enable(!scanning);
}

void ScanControl::ShowView(bool shown)
{
    // ShowBars may ask on every tick; the window is laid out again only on a real change.
    if (m_view.IsShown() == shown)
        return;
    m_view.Show(shown);
    m_hooks.relayout();
}
