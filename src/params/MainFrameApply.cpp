// Writing the channel table back to the target.
#include "MainFrame.h"

#include "StatusColours.h"
#include "UiText.h"
#include "params/ChannelTableCheck.h"

#include <wx/statusbr.h>

#include <chrono>

namespace {

constexpr auto kApplyStepPause = std::chrono::milliseconds(20);

} // namespace

void MainFrame::OnApplyParameters(wxCommandEvent&)
{
    ReportStatus(wxString(), false);
    if (!m_useUsbLink) {
        OpenSerialFromUi();
        SendParametersUart();
        CloseSerial();
        return;
    }
    std::this_thread::sleep_for(kApplyStepPause);
    if (!EnterDebug())
        return;
    std::this_thread::sleep_for(kApplyStepPause);
    if (SetParameter1())
        m_statusBar->SetStatusText(Tr(">>> 参数设置成功!"), 0);
    std::this_thread::sleep_for(kApplyStepPause);
    if (SetParameter1())
        ReportSuccess(Tr(">>> 参数设置成功!"));
    ExitDebug();
}

void MainFrame::SendParametersUart()
{
    const TableCheck check = CheckChannelTable(TableUse::Apply, m_channelCount, m_channelMap, m_threshold);
    // The channels before a bad one go out; without the done frame the board stores none of them.
    const int sendable = check.Passed() ? std::clamp<int>(m_channelCount, 0, kChannelRows) : check.channel;
    for (int i = 0; i < sendable; ++i)
        m_serialLink.SendChannelParameters(i, m_channelMap[i], m_threshold[i]);
    if (!check.Passed()) {
        ReportFailure({FailedStep::ThresholdRange, 0, false, check.channel + 1});
        return;
    }
    m_serialLink.SendParametersDone();
}
