// touchtuner-demo: the real window with simulated boards behind the USB bridge and on a
// pseudo-terminal listed first in the port choice, so that both links work without hardware.
// Windows has no such terminal: there the port choice holds the machine's COM ports only.
#include "CloseOnTerminate.h"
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
        frame->UseHidBackend(std::make_shared<SimHidBackend>(std::make_shared<SimBoard>(1)));

        std::vector<std::string> ports;
        if (m_serialBoard.Start(std::make_shared<SimBoard>(2)))
            ports.push_back(m_serialBoard.SlavePath());
        frame->ShowPorts(ports, MainFrame::MachinePorts::Listed);

        if (const char* reportPath = std::getenv("TOUCHTUNER_SOAK_REPORT")) {
            m_soakProbe = std::make_unique<SoakProbe>(reportPath, frame, frame->Samples());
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
