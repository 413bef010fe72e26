#include "FailureText.h"

#include "UiText.h"

namespace {

wxString StepSentence(FailedStep step)
{
    switch (step) {
    case FailedStep::EnterDebug:
        return Tr(" Enter the debug failed.");
    case FailedStep::ExitDebug:
        return Tr(" Exit the debug failed.");
    case FailedStep::GetChannel:
        return Tr(" Get the channel failed.");
    case FailedStep::GetParameter:
        return Tr(" Get the Parameter failed.");
    // A failed sample read is shown with the channel-change text.
    case FailedStep::SetChannel:
    case FailedStep::ReadSample:
        return Tr(" Set the channel failed.");
    case FailedStep::SetParameter1:
        return Tr(" Set the parameter 1 failed.");
    case FailedStep::ThresholdRange:
    case FailedStep::OpenPort:
    case FailedStep::BridgeLost:
    case FailedStep::PortLost:
        break;
    }
    return wxString();
}

} // namespace

wxString FailureText(const CommandFailure& failure)
{
    // The links' own failures are sentences of the window, with no code of the board.
    switch (failure.step) {
    case FailedStep::ThresholdRange:
        return wxString::Format(Tr("通道%d : 触发阈值参数错误，请检查数值范围: 30~250！"), failure.channel);
    case FailedStep::OpenPort:
        return Tr(">> 打开串口失败！");
    case FailedStep::BridgeLost:
        return Tr(">> USB 连接已断开，调试已结束！");
    case FailedStep::PortLost:
        return Tr(">> 串口连接已断开，调试已结束！");
    default:
        break;
    }
    wxString text = wxString::Format(Tr(" Error Code: %02u."), failure.statusCode);
    if (failure.lineBreak)
        text += '\n';
    return text + StepSentence(failure.step);
}

bool ShownAsError(const CommandFailure& failure)
{
    // A port that will not open is told in the ordinary colour: the operator picks another.
    return failure.step != FailedStep::OpenPort;
}
