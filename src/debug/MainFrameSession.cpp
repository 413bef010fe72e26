// Starting and stopping a touch-debug session on the chosen link.
#include "MainFrame.h"

#include "FailureText.h"
#include "StatusColours.h"
#include "UiText.h"
#include "ui/scan/ScanControl.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>

void MainFrame::OnStartDebug(wxCommandEvent&)
{
    if (EndReconnectWait())
        return;
    // Edits held over a lost link belong to that session only.
    m_heldEdits.Release();
    if (m_sessionActive)
        StopSession();
    else
        StartSession(SessionStart::Fresh);
    RememberSessionDevice();
}

void MainFrame::StartSession(SessionStart start)
{
    HandChoicesToLinks();
    if (!EnterDebug())
        return;
    const TableRead read = GetParameter();
    if (read == TableRead::NoCount || read == TableRead::NoParameters)
        return;
    // A table read now is shown now; a streamed one comes with the board's first frames, which
    // are watched for.
    const bool tableRead = read == TableRead::Read;
    if (tableRead) {
        TakeBoardTable(m_channelCount);
        TakeBoardCount(m_channelCount);
        ShowChannelSettings();
    } else {
        m_firstFrame.Start();
    }
    if (start == SessionStart::Fresh) {
        // The controls first: a replay gives way and the history starts empty before the first sample.
        ShowSessionControls(true);
        ChosenLink().Start();
    } else {
        // The controls still show the session, which the wait kept.
        ChosenLink().Resume();
    }
    m_sessionActive = true;
    if (tableRead)
        SetChannelRowsEnabled(m_channelCount, true);
    ReportSuccess(Tr(">>> 连接成功，开始触摸调试."));
    m_indicatorDelayTicks = 0;
    if (!tableRead)
        m_serialQuietTimer.StartOnce(static_cast<int>(FirstFrameWatch::kQuietTime.count()));
}

void MainFrame::StopSession()
{
    m_indicatorDelayTicks = 0;
    ChosenLink().Stop();
    // A board that cannot be told still loses its session; the exit failure stays on the bar.
    const bool boardTold = ExitDebug();
    EndSession();
    if (boardTold)
        ShowSessionEnded(Tr(">>> 结束触摸调试."), false);
    else
        ShowSessionIdle();
}

void MainFrame::EndSession()
{
    m_serialQuietTimer.Stop();
    if (ChosenLink().Traits().chartStopsWithSession)
        StopChartThread();
    m_sessionActive = false;
    ++m_sessionGeneration;
    m_streamedReadBack.reset();
    EndTuningGuideSession();
    // Every end, a loss waited out too: the selector goes back to the operator's channel.
    m_scanControl->Stop();
}

void MainFrame::OnLinkLost()
{
    // End the session as a stop would, with nothing sent to the lost link.
    if (!m_sessionActive)
        return;
    // Marked at the session's time while it still runs: the samples stop there.
    AddMarker(Tr("连接断开"));
    SessionLink& link = ChosenLink();
    link.Close();
    EndSession();
    if (!WaitForLostDevice())
        ShowSessionEnded(FailureText({link.Traits().lost}), true);
}

void MainFrame::OnSerialQuietTimeOver(wxTimerEvent&)
{
    // The session goes on: a board switched on late still streams into it.
    if (m_sessionActive && m_firstFrame.QuietTimeOver())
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
    // The board must not stay in debug mode, streaming, once the window is gone.
    if (!m_sessionActive)
        return;
    ChosenLink().Stop();
    ExitDebug();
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
    m_sessionObservers.Notify(running);
}
