// touchtuner-window-probe: the window program as it starts (its main, its application's start-up:
// the command line, the signals that close it) with a simulated board behind the USB bridge, told
// what to do through its environment, saying what it shows on its standard output:
// - "status: TEXT" once started, the status bar's text (a file named on the command line is opened
//   by then);
// - with TOUCHTUNER_PROBE_RECORD=PATH: starts a session, records it to PATH and says "recording"
//   once 100 rows are in; with TOUCHTUNER_PROBE_DIALOG set as well, then opens a modal dialog over
//   the window, as a file choice would, and says "dialog" once it waits for the operator.
#include "GuiTestSupport.h"
#include "WindowMain.h"
#include "ZelkApp.h"
#include "sim/SimBoard.h"
#include "sim/SimHidBackend.h"

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr uint64_t kRowsBeforeSaying = 100;

void Say(const wxString& line)
{
    std::printf("%s\n", line.utf8_string().c_str());
    std::fflush(stdout);
}

} // namespace

// Not in the anonymous namespace: the application macro defines wxGetApp() for it, which would be
// an unused function there.
class ProbeApp : public ZelkApp {
public:
    bool OnInit() override
    {
        if (!ZelkApp::OnInit())
            return false;
        MainFrame* frame = MainFrame::Instance();
        Say(wxS("status: ") + frame->GetStatusBar()->GetStatusText(0));
        const char* recording = std::getenv("TOUCHTUNER_PROBE_RECORD");
        if (recording == nullptr)
            return true;
        auto board = std::make_shared<SimBoard>(3);
        frame->UseHidBackend(std::make_shared<SimHidBackend>(board));
        MainFrameProbe probe(*frame);
        probe.Click(probe.startButton());
        if (!probe.recording().Start(wxString::FromUTF8(recording))) {
            Say(wxS("cannot record"));
            return true;
        }
        const wxWeakRef<MainFrame> shown(frame);
        m_rowsWatch.Bind(wxEVT_TIMER, [this, shown](wxTimerEvent&) {
            if (!shown || MainFrameProbe(*shown).recording().Rows() < kRowsBeforeSaying)
                return;
            m_rowsWatch.Stop();
            Say(wxS("recording"));
            if (std::getenv("TOUCHTUNER_PROBE_DIALOG") != nullptr)
                CallAfter([this, shown] { ShowDialog(shown); });
        });
        m_rowsWatch.Start(20);
        return true;
    }

private:
    void ShowDialog(wxWindow* parent)
    {
        wxDialog dialog(parent, wxID_ANY, wxS("probe"));
        wxTimer waiting;
        waiting.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!dialog.IsModal())
                return;
            waiting.Stop();
            Say(wxS("dialog"));
        });
        waiting.Start(20);
        dialog.ShowModal();
    }

    wxTimer m_rowsWatch;
};

TOUCHTUNER_WINDOW_MAIN(ProbeApp)
