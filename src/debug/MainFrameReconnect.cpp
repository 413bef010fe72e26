// A lost link that is waited for: the device the session ran on is watched for, the session starts
// again on it through the ordinary start, and unapplied edits outlive the table the board sends again.
#include "MainFrame.h"

#include "UiText.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/menu.h>

#include <algorithm>

namespace {

const char* const kAutoReconnectKey = "AutoReconnect";
// How often the devices are looked at during a wait; listing reads sysfs or enumerates HID only.
constexpr int kReconnectTickMs = 250;

} // namespace

void MainFrame::AddReconnectMenuItem()
{
    wxMenuItem* item = ToolsMenu().AppendCheckItem(wxID_ANY, Tr("断线自动重连"));
    const bool on = wxConfigBase::Get()->ReadBool(kAutoReconnectKey, true);
    item->Check(on);
    m_reconnect.SetEnabled(on);
    Bind(wxEVT_MENU, &MainFrame::OnAutoReconnectMenu, this, item->GetId());
    m_reconnectTimer.Bind(wxEVT_TIMER, &MainFrame::OnReconnectTick, this);
}

void MainFrame::OnAutoReconnectMenu(wxCommandEvent& event)
{
    // Applies to the next lost link; a wait under way goes on until its device returns or the stop.
    m_reconnect.SetEnabled(event.IsChecked());
    wxConfigBase::Get()->Write(kAutoReconnectKey, event.IsChecked());
}

void MainFrame::RememberSessionDevice()
{
    if (!m_sessionActive)
        return;
    if (const std::optional<DeviceIdentity> device = ChosenLink().ChosenDevice())
        m_reconnect.Remember(*device);
}

bool MainFrame::WaitForLostDevice()
{
    SessionLink& link = ChosenLink();
    if (!m_reconnect.Begin([&link] { return link.DevicesPresent(); }))
        return false;
    m_heldEdits.Hold(m_channelCount, m_channelMap, m_threshold);
    ShowWaitingForDevice();
    m_reconnectTimer.Start(kReconnectTickMs);
    return true;
}

bool MainFrame::EndReconnectWait()
{
    if (!m_reconnect.Waiting())
        return false;
    m_reconnect.End();
    m_reconnectTimer.Stop();
    m_heldEdits.Release();
    ShowSessionEnded(Tr(">>> 结束触摸调试."), false);
    return true;
}

void MainFrame::ShowWaitingForDevice()
{
    ReportStatus(Tr(">> 连接已断开，等待重新连接…"), true);
}

void MainFrame::OnReconnectTick(wxTimerEvent&)
{
    const ReconnectWatch::Clock::time_point now = ReconnectWatch::Clock::now();
    const std::optional<DeviceIdentity> device = m_reconnect.DueTry(now);
    if (!device)
        return;
    // Edits made while waiting count as well.
    m_heldEdits.Hold(m_channelCount, m_channelMap, m_threshold);
    // The ordinary start, on the device under the name it has now. Why a try failed is of no use to
    // the operator: the wait stays on the bar.
    m_statusHeld = true;
    ChooseDeviceByName(device->device);
    StartSession(SessionStart::AfterLostLink);
    m_statusHeld = false;
    if (!m_sessionActive) {
        m_reconnect.TryFailed(now);
        return;
    }
    m_reconnect.End();
    m_reconnectTimer.Stop();
    RememberSessionDevice();
    AddMarker(Tr("重新连接"));
    ReportSuccess(Tr(">>> 已重新连接，继续触摸调试."));
}

void MainFrame::TakeBoardCount(int count)
{
    m_lastBoardTable.TakeCount(count);
    ShowUnappliedEdits();
    const std::vector<int> dropped = m_heldEdits.DropBeyond(count);
    if (dropped.empty())
        return;
    const wxString text = wxString::Format(Tr(">> 目标板现在只有 %d 个通道，通道 %s 未应用的修改已放弃."), count,
                                           wxString::FromUTF8(ChannelList(dropped)));
    CallAfterInSession([this, text] { ReportStatus(text, true); });
}

void MainFrame::TakeBoardTable(int count)
{
    std::array<bool, kChannelTableSize> sent{};
    for (int i = 0; i < std::min(count, kChannelRows); ++i)
        sent[i] = true;
    TakeBoardTable(sent);
}

void MainFrame::TakeBoardTable(const std::array<bool, kChannelTableSize>& sent)
{
    bool keptNow = false;
    for (int i = 0; i < kChannelRows; ++i) {
        if (!sent[i])
            continue;
        m_lastBoardTable.TakeRow(i, m_channelMap[i], m_threshold[i]);
        if (m_heldEdits.TakeBoardValues(i, m_channelMap[i], m_threshold[i]))
            keptNow = true;
    }
    ShowUnappliedEdits();
    if (!keptNow)
        return;
    // Queued, so that it follows the messages of the start that is under way; the table may come
    // in parts, so every kept channel so far is named.
    const wxString text = wxString::Format(Tr(">> 通道 %s 保留了未应用的修改，与目标板的参数不同."),
                                           wxString::FromUTF8(ChannelList(m_heldEdits.KeptChannels())));
    CallAfterInSession([this, text] { ReportStatus(text, false); });
}
