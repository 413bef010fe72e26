// touchtuner-demo: the real window with simulated boards behind the USB bridge and on a
// pseudo-terminal listed first in the port choice, so that both links work without hardware, and a
// small window of simulated keys beside it.
// Windows has no such terminal: there the port choice holds the machine's COM ports only.
#include "CloseOnTerminate.h"
#include "DemoPanel.h"
#include "MainFrame.h"
#include "SoakProbe.h"
#include "ZelkApp.h"
#include "sim/SimBoard.h"
#include "sim/SimHidBackend.h"
#include "sim/SimSerialPty.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class DemoApp : public ZelkApp {
public:
    bool OnInit() override
    {
        if (!ZelkApp::OnInit())
            return false;
        MainFrame* frame = MainFrame::Instance();
        const auto hidBoard = std::make_shared<SimBoard>(1);
        frame->UseHidBackend(std::make_shared<SimHidBackend>(hidBoard));

        std::vector<std::string> ports;
        const auto serialBoard = std::make_shared<SimBoard>(2);
        if (m_serialBoard.Start(serialBoard))
            ports.push_back(m_serialBoard.SlavePath());
        frame->ShowPorts(ports, MainFrame::MachinePorts::Listed);

        auto* panel = new DemoPanel(frame, {hidBoard, serialBoard});
        panel->PlaceBeside(*frame);
        panel->Show();

        if (const char* reportPath = std::getenv("TOUCHTUNER_SOAK_REPORT")) {
            m_soakProbe = std::make_unique<SoakProbe>(reportPath, frame);
            CloseWindowOnTerminateRequest(*this);
        }
        return true;
    }

    int OnExit() override
    {
        // The window and its serial reader are gone by now; the board's thread goes last.
        m_serialBoard.Stop();
        if (m_soakProbe && !m_soakProbe->WriteReport())
            wxLogError("The soak report could not be written.");
        m_soakProbe.reset();
        return ZelkApp::OnExit();
    }

private:
    SimSerialPty m_serialBoard;
    std::unique_ptr<SoakProbe> m_soakProbe;
};

} // namespace

wxIMPLEMENT_APP(DemoApp);
