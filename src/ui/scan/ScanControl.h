#pragma once
// The scan of every key in the window: started and stopped by the "扫描全部通道" button and menu
// item (one toggle), it steps the charted channel through the board's channels through the
// ordinary channel selection, dwelling as long as the dwell box says, and fills the bar view from
// the sample feed. Stopping it, by hand or by the session's end, charts again the channel the
// operator had charted. A replayed recording fills the bars the same way, following the channels
// the recording holds.
#include "debug/SampleFeed.h"
#include "debug/SessionObservers.h"
#include "tuning/ChannelScan.h"
#include "tuning/SampleInbox.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <vector>

class ScanBarView;
class wxButton;
class wxSpinCtrlDouble;

class ScanControl : public wxEvtHandler, public SessionObserver {
public:
    struct Hooks {
        // The board's channels (1-based, in order) with their thresholds, and their tiles' labels.
        std::function<std::vector<ScanTarget>()> targets;
        std::function<std::vector<wxString>()> labels;
        std::function<int()> charted;
        std::function<bool()> sessionActive;
        // Charts a channel as the operator's selection does (only the selector while no session runs).
        std::function<void(int channel)> chart;
        std::function<void(const wxString& text, bool error)> report;
        // The bar view was shown or hidden: the window lays itself out again.
        std::function<void()> relayout;
    };

    ScanControl(wxButton& button, wxSpinCtrlDouble& dwell, ScanBarView& view, SampleFeed& feed, Hooks hooks);
    ~ScanControl() override;

    // The button's and the menu item's work: starts a scan, or stops the one running.
    void Toggle();
    // Scans from the first channel on; nothing without a session or channels.
    void Start();
    void Stop();
    bool Scanning() const { return m_scan && m_scan->Running() && !m_scan->Following(); }
    // A channel was chosen for the chart: one chosen by the operator or the tuning guide ends a
    // running scan where it is, the chart staying on the channel chosen.
    void ChannelChosen();
    // A session starts (the bars go) or ends (a scan stops).
    void SessionRunning(bool running) override;
    // A replay starts: its samples fill the bars as they come.
    void FollowReplay();
    // Takes the samples that came, moves the scan on and shows the bars (the timer's work).
    void Advance();
    const ChannelScan* Scan() const { return m_scan.get(); }
    wxButton& Button() { return m_button; }
    wxSpinCtrlDouble& Dwell() { return m_dwell; }
    const ScanBarView& View() const { return m_view; }

private:
    void Begin(std::unique_ptr<ChannelScan> scan);
    // Leaves the feed and the timer; the bars stay as they were.
    void End();
    void ShowBars(const std::vector<SampleRecord>& taken);
    void ShowState();
    void ShowView(bool shown);

    wxButton& m_button;
    wxSpinCtrlDouble& m_dwell;
    ScanBarView& m_view;
    SampleFeed& m_feed;
    Hooks m_hooks;
    // A replay at 16x brings many seconds of stream between two advances.
    static constexpr size_t kInboxCapacity = 40000;
    SampleInbox m_inbox{kInboxCapacity};
    wxTimer m_timer;
    std::unique_ptr<ChannelScan> m_scan;
    std::vector<wxString> m_labels;
    std::vector<ScanFigures> m_figures;  // as last measured, one per target
    bool m_subscribed = false;
    bool m_selecting = false;  // the scan itself is choosing a channel
};
