// touchtuner-demo: the real window with simulated boards behind the USB bridge and on a
// pseudo-terminal, reached through a link listed first in the port choice, so that both links work
// without hardware, and a small tool window beside it that presses the boards' keys and pulls and
// plugs back both boards.
// Windows has no such terminal: there the port choice holds the machine's COM ports only.
#include "DemoPanel.h"
#include "GeometryReport.h"
#include "MainFrame.h"
#include "SoakProbe.h"
#include "ZelkApp.h"
#include "sim/SimBoard.h"
#include "sim/SimHidBackend.h"
#include "sim/SimPortPlug.h"

#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Not in the anonymous namespace: the application macro defines wxGetApp() for it, which would be
// an unused function there.
class DemoApp : public ZelkApp {
public:
    bool OnInit() override
    {
        if (!ZelkApp::OnInit())
            return false;
        MainFrame* frame = MainFrame::Instance();
        const auto hidBoard = std::make_shared<SimBoard>(1);
        frame->UseHidBackend(std::make_shared<SimHidBackend>(hidBoard));

        // The serial board keeps one name across a pull, as an adapter's by-id link does.
        std::error_code error;
        m_linkFolder = std::filesystem::temp_directory_path(error) /
                       ("touchtuner-demo-" + std::to_string(wxGetProcessId()));
        std::filesystem::create_directories(m_linkFolder, error);
        m_serialBoard = std::make_unique<SimPortPlug>(std::make_shared<SimBoard>(2),
                                                      (m_linkFolder / "simulated-board").string());
        std::vector<std::string> ports;
        if (m_serialBoard->Plug())
            ports.push_back(m_serialBoard->LinkPath());
        frame->ShowPorts(ports, MainFrame::MachinePorts::Listed);

        auto* panel = new DemoPanel(frame, {hidBoard, m_serialBoard->Board()});
        panel->AddPullToggle([this, hidBoard](bool pulled) {
            hidBoard->Faults().Set(SimFault::Unplugged, pulled);
            if (pulled)
                m_serialBoard->Pull();
            else
                m_serialBoard->Plug();
        });
        panel->PlaceBeside(*frame);
        panel->Show();

        if (const char* reportPath = std::getenv("TOUCHTUNER_SOAK_REPORT"))
            m_soakProbe = std::make_unique<SoakProbe>(reportPath, frame, frame->Samples());
        if (const char* geometryPath = std::getenv("TOUCHTUNER_GEOMETRY_REPORT"))
            m_geometryReport = std::make_unique<GeometryReport>(geometryPath, *frame, *panel);
        return true;
    }

    int OnExit() override
    {
        // The window and its serial reader are gone by now; the board's thread goes last.
        m_serialBoard.reset();
        std::error_code error;
        std::filesystem::remove_all(m_linkFolder, error);
        if (m_soakProbe && !m_soakProbe->WriteReport())
            wxLogError("The soak report could not be written.");
        m_soakProbe.reset();
        m_geometryReport.reset();
        return ZelkApp::OnExit();
    }

private:
    std::filesystem::path m_linkFolder;
    std::unique_ptr<SimPortPlug> m_serialBoard;
    std::unique_ptr<SoakProbe> m_soakProbe;
    std::unique_ptr<GeometryReport> m_geometryReport;
};

#ifdef __WXMSW__
wxIMPLEMENT_APP(DemoApp);
#else
#include "WindowMain.h"
TOUCHTUNER_WINDOW_MAIN(DemoApp)
#endif
