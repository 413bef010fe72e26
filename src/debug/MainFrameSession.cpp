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
    if (!ExitDebug())
        return;
    StopPollThread();
    StopChartThread();
    CloseHid();
    hidSessionActive = false;
    ShowSessionEnded(Tr(">>> 结束触摸调试."), false);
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
    // Bytes carried from an earlier session belong to no frame of this one.
    m_frameRecognizer.Reset();
    m_serialLink.StartReader();
    ShowSessionControls(true);
    SendSerialStart();
    serialSessionActive = true;
    ReportSuccess(Tr(">>> 连接成功，开始触摸调试."));
    m_indicatorDelayTicks = 0;
}

void MainFrame::StopSerialSession()
{
    SendSerialStop();
    CloseSerial();
    serialSessionActive = false;
    ShowSessionEnded(Tr(">>> 结束触摸调试."), false);
}

void MainFrame::OnSerialPortLost()
{
    // The adapter is gone: end the session as a stop would, with nothing written to the lost port.
    CloseSerial();
    if (!serialSessionActive)
        return;
    serialSessionActive = false;
    ShowSessionEnded(Tr(">> 串口连接已断开，调试已结束！"), true);
}

void MainFrame::ShowSessionEnded(const wxString& message, bool error)
{
    ShowSessionControls(false);
    ReportStatus(message, error);
    m_comboBoxDebugChan->Disable();
}

void MainFrame::ShowSessionControls(bool running)
{
    m_buttonStartDebug->SetLabel(running ? Tr("==  结束调试") : Tr(">>  开始调试"));
    m_buttonWriteArg->Enable(!running);
    m_buttonExportPara->Enable(!running);
    m_buttonAutoValue->Enable(running);
    m_radioButtonUsb->Enable(!running);
    m_radioButtonUart->Enable(!running);
}

bool MainFrame::OpenSerialFromUi()
{
    int baudRate = kDefaultBaudRate;
    const wxString baudText = m_textCtrlBaudRate->GetValue();
    if (!baudText.empty()) {
        unsigned long typed = 0;
        baudRate = baudText.ToULong(&typed) && typed <= INT_MAX ? static_cast<int>(typed) : 0;
    }
    const wxString port = m_choicePort->GetStringSelection();
    if (port.empty() || !m_serialLink.Open(port.ToStdString(wxConvUTF8), baudRate, 'N', 8, 1)) {
        ReportStatus(Tr(">> 打开串口失败！"), false);
        return false;
    }
    return true;
}

void MainFrame::SendSerialStart()
{
    m_serialLink.SendFrame(MakeStartFrame());
}

void MainFrame::SendSerialStop()
{
    m_serialLink.SendFrame(MakeStopFrame());
}
