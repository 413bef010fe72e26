// "写入并校验": the table written and read back in the middle of a session, which then goes on with
// its history; the sequence itself is WriteForVerify and ReadBackAndResume.
#include "MainFrame.h"

#include "UiText.h"
#include "params/ChannelTableCheck.h"
#include "params/WriteVerify.h"
#include "ui/params/WriteCommandHint.h"

#include <wx/menu.h>
#include <wx/statusbr.h>

void MainFrame::AppendWriteVerifyItem()
{
    wxMenuItem* item = ToolsMenu().Append(wxID_ANY, Tr("写入并校验") + "\tCtrl+Shift+W");
    Bind(wxEVT_MENU, &MainFrame::OnWriteVerifyMenu, this, item->GetId());
    m_writeCommandHint = std::make_unique<WriteCommandHint>(*m_buttonWriteArg, *item);
    m_sessionObservers.Add(*m_writeCommandHint);
}

void MainFrame::OnWriteVerifyMenu(wxCommandEvent&)
{
    WriteAndVerifyTable();
}

void MainFrame::ShowWriteTaken(bool last)
{
    // Every write the board takes says so; the bar turns green for the one that decides.
    if (last) {
        ReportSuccess(Tr(">>> 参数设置成功!"));
        AddMarker(Tr("参数已写入"));
    } else
        m_statusBar->SetStatusText(Tr(">>> 参数设置成功!"), 0);
}

void MainFrame::WriteAndVerifyTable()
{
    if (!m_sessionActive) {
        ReportStatus(Tr("调试未进行，无法写入并校验：请用“应用当前参数”写入"), true);
        return;
    }
    const BoardTable written = WindowTable();
    // A table the board cannot take is refused with apply's message, and the session goes on.
    const TableCheck check = CheckChannelTable(TableUse::Apply, written.count, written.mapping, written.threshold);
    if (!check.Passed()) {
        ReportFailure({FailedStep::ThresholdRange, 0, false, check.channel + 1});
        return;
    }
    ReportStatus(wxString(), false);
    const WriteVerifyResult write = WriteForVerify(ChosenLink(), written, [this](bool last) { ShowWriteTaken(last); });
    if (write.outcome != WriteVerifyOutcome::Written) {
        EndSession();
        ShowWriteVerifyFailed();
        return;
    }
    // The read-back waits for the next turn of the event loop, so that the window answers between
    // the two steps; a stop or a lost link in between ends the session for good.
    CallAfterInSession([this, written] { ReadBackAfterWrite(written); });
}

void MainFrame::ReadBackAfterWrite(const BoardTable& written)
{
    // The workers of the session before the write end here; the one after it begins with the read.
    EndSession();
    m_indicatorDelayTicks = 0;
    const WriteVerifyResult read = ReadBackAndResume(ChosenLink(), written);
    if (read.outcome == WriteVerifyOutcome::Lost) {
        ShowWriteVerifyFailed();
        return;
    }
    m_sessionActive = true;
    if (read.outcome == WriteVerifyOutcome::ReadLater) {
        m_streamedReadBack = std::make_unique<StreamedReadBack>(written);
        return;
    }
    // The rows show what the board holds now.
    TakeTable(read.board);
    ShowChannelSettings();
    SetChannelRowsEnabled(m_channelCount, true);
    TakeBoardCount(m_channelCount);
    TakeBoardTable(m_channelCount);
    ShowVerifyResult(read, written);
}

void MainFrame::TakeStreamedReadBack(const ChannelTableInbox::Pending& pending)
{
    if (!m_streamedReadBack)
        return;
    if (pending.countSet)
        m_streamedReadBack->TakeCount(pending.count);
    for (int i = 0; i < kChannelRows; ++i) {
        if (pending.settingsSet[i])
            m_streamedReadBack->TakeChannel(i, pending.mapping[i], pending.threshold[i]);
    }
    if (!m_streamedReadBack->Complete())
        return;
    const std::unique_ptr<StreamedReadBack> done = std::move(m_streamedReadBack);
    ShowVerifyResult(done->Result(), done->Written());
}

void MainFrame::ShowVerifyResult(const WriteVerifyResult& result, const BoardTable& written)
{
    const int i = result.firstDifference;
    const BoardTable& board = result.board;
    if (result.outcome == WriteVerifyOutcome::Verified)
        ReportSuccess(Tr("参数已写入并校验"));
    else if (i >= board.count)
        ReportStatus(wxString::Format(Tr("校验失败：目标板只有 %d 个通道，写入了 %d 个"), static_cast<int>(board.count),
                                      static_cast<int>(written.count)),
                     true);
    else
        ReportStatus(wxString::Format(Tr("校验失败：通道%d 读回为 TK%d、阈值 %d，写入的是 TK%d、阈值 %d"), i + 1,
                                      board.mapping[i], board.threshold[i], written.mapping[i], written.threshold[i]),
                     true);
}

void MainFrame::ShowWriteVerifyFailed()
{
    ShowSessionEnded(Tr(">> 写入并校验失败：目标板无应答或连接已断开，调试已结束."), true);
}
