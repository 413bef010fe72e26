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
        break;
    }
    return wxString();
}

} // namespace

wxString FailureText(const CommandFailure& failure)
{
    if (failure.step == FailedStep::ThresholdRange)
        return wxString::Format(Tr("通道%d : 触发阈值参数错误，请检查数值范围: 30~250！"), failure.channel);
    wxString text = wxString::Format(Tr(" Error Code: %02u."), failure.statusCode);
    if (failure.lineBreak)
        text += '\n';
    return text + StepSentence(failure.step);
}
