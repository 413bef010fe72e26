// touchtuner-demo: the real window with simulated boards behind the USB bridge and on a
// pseudo-terminal listed first in the port choice, so that both links work without hardware.
#include "MainFrame.h"
#include "ZelkApp.h"
#include "sim/SimBoard.h"
#include "sim/SimHidBackend.h"
#include "sim/SimSerialPty.h"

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
        SerialPort::EnumeratePorts(ports);
        frame->ShowPorts(ports);
        return true;
    }

    int OnExit() override
    {
        // The window and its serial reader are gone by now; the board's thread goes last.
        m_serialBoard.Stop();
        return ZelkApp::OnExit();
    }

private:
    SimSerialPty m_serialBoard;
};

} // namespace

wxIMPLEMENT_APP(DemoApp);
