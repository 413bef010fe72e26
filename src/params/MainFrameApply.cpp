// Writing the channel table back to the target.
#include "MainFrame.h"

#include "StatusColours.h"
#include "UiText.h"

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
    const int count = std::clamp<int>(m_channelCount, 0, kChannelRows);
    for (int i = 0; i < count; ++i) {
        if (m_threshold[i] < kMinThreshold || m_threshold[i] > kMaxThreshold) {
            ReportStatus(FormatThresholdRangeError(i + 1), true);
            return;
        }
        m_serialLink.SendChannelParameters(i, m_channelMap[i], m_threshold[i]);
    }
    m_serialLink.SendParametersDone();
}
