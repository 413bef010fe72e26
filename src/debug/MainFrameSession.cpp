// Starting and stopping a touch-debug session over the HID bridge or the serial port.
#include "MainFrame.h"

#include "StatusColours.h"
#include "UiText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <chrono>
#include <climits>

namespace {

constexpr int kDefaultBaudRate = 115200;
constexpr auto kParameterReadPause = std::chrono::milliseconds(20);

} // namespace

void MainFrame::OnStartDebug(wxCommandEvent&)
{
    if (!m_useUsbLink) {
        ToggleSerialSession();
        return;
    }
    if (hidSessionActive)
        StopHidSession();
    else
        StartHidSession();
}

void MainFrame::StartHidSession()
{
    RefreshBridgeChoice();
    if (!EnterDebug() || !GetChannel() || !GetParameter())
        return;
    std::this_thread::sleep_for(kParameterReadPause);
    if (!GetParameter())
        return;
    ShowChannelSettings();
    EnsureHidOpen();
    StartPollThread();
    hidSessionActive = true;
    ShowSessionControls(true);
    SetChannelRowsEnabled(m_channelCount, true);
    ReportSuccess(Tr(">>> 连接成功，开始触摸调试."));
    m_indicatorDelayTicks = 0;
}

void MainFrame::StopHidSession()
{
    m_indicatorDelayTicks = 0;
    // A board that cannot be told still loses its session; the exit failure stays on the bar.
    const bool boardTold = ExitDebug();
    EndHidSession();
    if (boardTold)
        ShowSessionEnded(Tr(">>> 结束触摸调试."), false);
    else
        ShowSessionIdle();
}

void MainFrame::EndHidSession()
{
    StopPollThread();
    StopChartThread();
    CloseHid();
    hidSessionActive = false;
    ++m_sessionGeneration;
}

void MainFrame::OnBridgeLost()
{
    // The polls have failed for a while: the bridge is gone or the board no longer answers.
    if (!hidSessionActive)
        return;
    EndHidSession();
    ShowSessionEnded(Tr(">> USB 连接已断开，调试已结束！"), true);
}

void MainFrame::ToggleSerialSession()
{
    if (serialSessionActive)
        StopSerialSession();
    else
        StartSerialSession();
}

void MainFrame::StartSerialSession()
{
    if (!OpenSerialFromUi())
        return;
    m_firstFrame.Start();
    m_serialLink.StartReader();
    ShowSessionControls(true);
    SendSerialStart();
    serialSessionActive = true;
    ReportSuccess(Tr(">>> 连接成功，开始触摸调试."));
    m_indicatorDelayTicks = 0;
    m_serialQuietTimer.StartOnce(static_cast<int>(FirstFrameWatch::kQuietTime.count()));
}

void MainFrame::StopSerialSession()
{
    SendSerialStop();
    EndSerialSession();
    ShowSessionEnded(Tr(">>> 结束触摸调试."), false);
}

void MainFrame::EndSerialSession()
{
    m_serialQuietTimer.Stop();
    CloseSerial();
    serialSessionActive = false;
    ++m_sessionGeneration;
}

void MainFrame::OnSerialPortLost()
{
    // The adapter is gone: end the session as a stop would, with nothing written to the lost port.
    if (!serialSessionActive)
        return;
    EndSerialSession();
    ShowSessionEnded(Tr(">> 串口连接已断开，调试已结束！"), true);
}

void MainFrame::OnSerialQuietTimeOver(wxTimerEvent&)
{
    // The session goes on: a board switched on late still streams into it.
    if (serialSessionActive && m_firstFrame.QuietTimeOver())
        ReportStatus(Tr(">> 未收到目标板数据，请检查串口、波特率和接线！"), true);
}

void MainFrame::SerialFrameHeard()
{
    // Called on the reader thread: the message is handed to the GUI thread with its session.
    if (m_firstFrame.FrameHeard())
        ReportSuccess(Tr(">>> 连接成功，开始触摸调试."));
}

void MainFrame::EndSessionOnClose()
{
    // The board must not stay in debug mode, streaming, once the window is gone; the teardown
    // stops the workers and closes the links after this.
    if (hidSessionActive)
        ExitDebug();
    if (serialSessionActive)
        SendSerialStop();
}

void MainFrame::ShowSessionEnded(const wxString& message, bool error)
{
    ReportStatus(message, error);
    ShowSessionIdle();
}

void MainFrame::ShowSessionIdle()
{
    ShowSessionControls(false);
    m_comboBoxDebugChan->Disable();
}

void MainFrame::ShowSessionControls(bool running)
{
    m_buttonStartDebug->SetLabel(running ? Tr("==  结束调试") : Tr(">>  开始调试"));
    m_buttonWriteArg->Enable(!running);
    m_buttonExportPara->Enable(!running);
    m_buttonAutoValue->Enable(running);
    m_radioButtonUsb->Enable(!running);
    m_choiceBridge->Enable(!running);
    m_radioButtonUart->Enable(!running);
    OnSessionRunning(running);
}

bool MainFrame::OpenSerialFromUi()
{
    int baudRate = kDefaultBaudRate;
    const wxString baudText = m_textCtrlBaudRate->GetValue();
    if (!baudText.empty()) {
        unsigned long typed = 0;
        baudRate = baudText.ToULong(&typed) && typed <= INT_MAX ? static_cast<int>(typed) : 0;
    }
    RefreshPortChoice();
    const std::string port = ChosenPortDevice();
    if (port.empty() || !m_serialLink.Open(port, baudRate)) {
        ReportStatus(Tr(">> 打开串口失败！"), false);
        return false;
    }
    return true;
}

void MainFrame::SendSerialStart()
{
    m_serialLink.SendStart();
}

void MainFrame::SendSerialStop()
{
    m_serialLink.SendStop();
}
