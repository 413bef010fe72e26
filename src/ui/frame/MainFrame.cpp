#include "MainFrame.h"

#include "DocumentViewer.h"
#include "LanguageMenu.h"
#include "ui/record/CompareControl.h"
#include "ui/record/HistoryChart.h"
#include "ui/record/MarkerControl.h"
#include "ui/record/RecordingControl.h"
#include "ui/record/ReplayControl.h"
#include "ui/scan/ScanControl.h"
#include "ui/params/WriteCommandHint.h"
#include "UiText.h"
#include "shell/DisplayFit.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

std::shared_ptr<spdlog::logger> m_logger;

namespace {

MainFrame* theMainFrame = nullptr;

constexpr size_t kRunLogBytes = 4 * 1024 * 1024;
constexpr size_t kRunLogFiles = 30;
constexpr long kUpdateUiIntervalMs = 100;

} // namespace

MainFrame* MainFrame::Instance()
{
    if (theMainFrame == nullptr)
        theMainFrame = new MainFrame(nullptr);
    return theMainFrame;
}

MainFrame::MainFrame(wxWindow* parent)
    : MainFrameBase(parent, wxID_ANY, _("Main Frame"), wxDefaultPosition, wxSize(1400, 760))
    , m_chartInput([this](const int16_t* samples, size_t count) { AddSamples(samples, count); },
                   [this] { m_sampleWindow.MarkBreak(); })
    , m_serialLink(m_sampleFeed, *this,
                   {[this](const ChannelSettingsFrame& frame) { OnChannelSettings(frame); },
                    [this](const ChannelCountFrame& frame) { OnChannelCount(frame); },
                    [this](int32_t channel) { OnStreamedChannel(channel); },
                    [this] { CallAfterInSession([this] { OnLinkLost(); }); }})
    , m_hidLink(MakeSystemHidBackend(), m_sampleFeed, *this, [this] { CallAfterInSession([this] { OnLinkLost(); }); })
    , m_openDocument(OpenInDefaultViewer)
{
    // At every idle time the toolkit asks each control and menu item whether it is enabled; a
    // streaming session goes idle after every chart tick, and those passes were a tenth of the
    // window's CPU. One pass a tenth of a second is quicker than an eye notices.
    wxUpdateUIEvent::SetUpdateInterval(kUpdateUiIntervalMs);
    // Even then each control without a handler cost the pass a look at its place on the screen and
    // at the clock; only the controls that ask for the pass get one (the menus are brought up to
    // date as they open, in either mode).
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    // After every tick the toolkit would also hand an idle event to each of the window's controls,
    // none of which handles it; only the windows that ask for it get one.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    // The ports the window lists are the ones a lost port is looked for among.
    m_serialLink.SetPortLister([this] { return m_portSource.Read(); });
    m_sampleFeed.Subscribe(m_chartInput);
    m_sampleFeed.Subscribe(m_signalReadout);
    for (int i = 0; i < kChannelTableSize; ++i) {
        m_channelMap[i] = i;
        m_threshold[i] = 50;
    }
    m_serialQuietTimer.Bind(wxEVT_TIMER, &MainFrame::OnSerialQuietTimeOver, this);
    m_comboBoxDebugChan->Bind(wxEVT_COMBOBOX_DROPDOWN, &MainFrame::OnDebugChannelDropDown, this);
    m_comboBoxDebugChan->Bind(wxEVT_COMBOBOX_CLOSEUP, &MainFrame::OnDebugChannelCloseUp, this);
    m_choicePort->Bind(wxEVT_COMBOBOX_DROPDOWN, &MainFrame::OnPortChoiceDropDown, this);
    m_choiceBridge->Bind(wxEVT_COMBOBOX_DROPDOWN, &MainFrame::OnBridgeChoiceDropDown, this);
    m_deviceListTimer.Bind(wxEVT_TIMER, &MainFrame::OnDeviceListTick, this);
    CreateRunLog();
    // The base turned the minimum client area into a window size while the menu still had its
    // English title; the Chinese one makes the menu bar taller, so the conversion is done again.
    const wxSize minClientSize = GetMinClientSize();
    ApplyRunTimeCaptions();
    SetMinClientSize(minClientSize);
    AppendLanguageMenu(*this, *m_menuHelp, [this](const wxString& text) { ReportStatus(text, false); });
    AppendTuningGuideItem();
    AddReconnectMenuItem();
    SetupKeyPanel();
    SetupChart();
    SetupHistory();
    AppendEditMenu();
    AppendSessionMenu();
    SetupScan();
    AppendOpenHeaderItem();
    AppendWriteVerifyItem();
    // From here on every change of a threshold box, typed or filled from the table, is stored.
    m_thresholdEditsLive = true;
    DisableChannelControls();
    AddUnappliedMarks();
    m_currentChannel = 1;
    FillPortChoice();
    // Last, once every control the window holds is in place.
    FitDisplay();
}

MainFrame::~MainFrame()
{
    CloseTuningGuide();
    EndSessionOnClose();
    // A serial reader still delivering must not start a chart thread behind the teardown.
    m_closing = true;
    m_hidLink.Close();
    StopChartThread();
    m_serialLink.Close();
}

void MainFrame::FitDisplay()
{
    const int display = wxDisplay::GetFromWindow(this);
    FitWorkArea(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea());
}

void MainFrame::FitWorkArea(const wxRect& workArea)
{
    // A display smaller than the layout (1366 x 768 laptops, a 2x-scaled 1920 x 1080) must still
    // show all of the window; the channel list scrolls where the rows do not fit.
    FitChannelList();
    const wxSize extra = GetSize() - GetClientSize();
    const wxSize wanted = GetMinClientSize();
    const PixelSize capped = CapMinimumClientSize({wanted.x, wanted.y}, {workArea.width, workArea.height},
                                                  {extra.x, extra.y});
    SetMinClientSize(wxSize(capped.width, capped.height));
    const wxSize kept = GetSize();
    if (GeometryRestored() && kept.x <= workArea.width && kept.y <= workArea.height)
        return;
    // A first run opens on most of the display, so that a large one gives the chart the room.
    const wxSize minimum = GetMinSize();
    const PixelSize opening = GeometryRestored()
                                  ? PixelSize{std::min(kept.x, workArea.width), std::min(kept.y, workArea.height)}
                                  : OpeningFrameSize({minimum.x, minimum.y}, {workArea.width, workArea.height});
    SetSize(workArea.x + (workArea.width - opening.width) / 2, workArea.y + (workArea.height - opening.height) / 2,
            opening.width, opening.height);
}

void MainFrame::CreateRunLog()
{
    if (m_logger)
        return;
    try {
        m_logger = spdlog::get("qv");
        if (!m_logger)
            m_logger = spdlog::rotating_logger_mt("qv", "qv.log", kRunLogBytes, kRunLogFiles, false);
    } catch (const spdlog::spdlog_ex&) {
        // A working folder that cannot be written: the window opens without a run log.
        m_logger.reset();
    }
}

void MainFrame::ApplyRunTimeCaptions()
{
    SetTitle(Tr("触控调试软件"));
    m_buttonStartDebug->SetLabel(Tr(">>  开始调试"));
    wxButton* const rowButtons[kChannelRows] = {m_buttonChan0, m_buttonChan1, m_buttonChan2, m_buttonChan3,
                                               m_buttonChan4, m_buttonChan5, m_buttonChan6, m_buttonChan7,
                                               m_buttonChan8, m_buttonChan9};
    wxStaticText* const rowLabels[kChannelRows] = {
        m_staticTextLevel0, m_staticTextLevel1, m_staticTextLevel2, m_staticTextLevel3, m_staticTextLevel4,
        m_staticTextLevel5, m_staticTextLevel6, m_staticTextLevel7, m_staticTextLevel8, m_staticTextLevel9};
    for (int k = 0; k < kChannelRows; ++k)
        rowButtons[k]->SetLabel(wxString::Format(Tr("通道%d"), k + 1));
    for (int k = 0; k < kChannelRows; ++k)
        rowLabels[k]->SetLabel(Tr("触发阈值"));
    m_staticTextLevel0->SetToolTip(Tr("说明：如果覆盖物太厚或手指按键面积不够，导致无法触发，可将此值减小；"
                                      "如果易误触，适当调大。范围 30~250。"));
    m_buttonWriteArg->SetLabel(Tr("应用当前参数"));
    m_buttonExportPara->SetLabel(Tr("导出参数文件"));
    m_buttonDebugChan->SetLabel(Tr("通道"));
    m_buttonAutoValue->SetLabel(Tr("自动阈值选择"));
    m_buttonWriteArg->Disable();
    m_buttonExportPara->Disable();
    m_menuBar->SetMenuLabel(0, Tr("帮助"));
    m_menuItemUserManual->SetItemLabel(Tr("帮助") + "\tF1");
    m_menuItemAbout->SetItemLabel(Tr("关于"));
    m_buttonAutoValue->Disable();
    for (int i = 0; i < kChannelTableSize; ++i) {
        m_channelMap[i] = i;
        m_threshold[i] = 50;
    }
    wxTextCtrl* const levelTexts[kChannelRows] = {
        m_textCtrlLevel0, m_textCtrlLevel1, m_textCtrlLevel2, m_textCtrlLevel3, m_textCtrlLevel4,
        m_textCtrlLevel5, m_textCtrlLevel6, m_textCtrlLevel7, m_textCtrlLevel8, m_textCtrlLevel9};
    for (wxTextCtrl* box : levelTexts)
        box->SetValue("50");
    m_sliderLevel->Hide();
}

void MainFrame::DisableChannelControls()
{
    m_chanButtons = {m_buttonChan0, m_buttonChan1, m_buttonChan2, m_buttonChan3, m_buttonChan4,
                     m_buttonChan5, m_buttonChan6, m_buttonChan7, m_buttonChan8, m_buttonChan9};
    m_chanChoices = {m_choiceChan0, m_choiceChan1, m_choiceChan2, m_choiceChan3, m_choiceChan4,
                     m_choiceChan5, m_choiceChan6, m_choiceChan7, m_choiceChan8, m_choiceChan9};
    m_levelTexts = {m_textCtrlLevel0, m_textCtrlLevel1, m_textCtrlLevel2, m_textCtrlLevel3, m_textCtrlLevel4,
                    m_textCtrlLevel5, m_textCtrlLevel6, m_textCtrlLevel7, m_textCtrlLevel8, m_textCtrlLevel9};
    for (int k = 0; k < kChannelRows; ++k) {
        m_chanButtons[k]->Disable();
        m_chanChoices[k]->Disable();
        m_levelTexts[k]->Disable();
    }
    m_buttonDebugChan->Disable();
    m_comboBoxDebugChan->Disable();
}

void MainFrame::UseHidBackend(std::shared_ptr<HidBackend> backend)
{
    m_hidLink.SetBackend(std::move(backend));
    RefreshBridgeChoice();
}

SessionLink& MainFrame::ChosenLink()
{
    if (m_useUsbLink)
        return m_hidLink;
    return m_serialLink;
}

void MainFrame::OnUsbSelected(wxCommandEvent&)
{
    m_useUsbLink = true;
    RefreshBridgeChoice();
}

void MainFrame::OnUartSelected(wxCommandEvent&)
{
    m_useUsbLink = false;
}

// Enter in the baud-rate box and typing in the channel selector do nothing.
void MainFrame::OnBaudRateEnter(wxCommandEvent&) {}
void MainFrame::OnDebugChannelText(wxCommandEvent&) {}
void MainFrame::OnDebugChannelEnter(wxCommandEvent&) {}
// The slider is hidden from start-up on.
void MainFrame::OnLevelSliderChanged(wxScrollEvent&) {}
