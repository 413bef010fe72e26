// The controller commands as the window's operations: the model is the window's channel table.
#include "MainFrame.h"

bool MainFrame::EnterDebug()
{
    return m_controller.EnterDebug();
}

bool MainFrame::ExitDebug()
{
    return m_controller.ExitDebug();
}

bool MainFrame::GetChannel()
{
    int32_t currentChannel = m_currentChannel;
    const bool ok = m_controller.GetChannel(m_channelCount, currentChannel);
    m_currentChannel = currentChannel;
    return ok;
}

bool MainFrame::GetParameter()
{
    return m_controller.GetParameter(m_channelCount, m_channelMap, m_threshold);
}

bool MainFrame::SetChannel()
{
    return m_controller.SetChannel(m_currentChannel);
}

bool MainFrame::SetParameter1()
{
    return m_controller.SetParameter1(m_channelCount, m_channelMap, m_threshold);
}

ReadResult MainFrame::ReadSample()
{
    uint16_t touchMask = 0;
    int16_t sample = 0;
    // Quiet: the poll loop shows the first failure of a run, not one message every 5 ms.
    const ReadResult result = m_controller.ReadSampleQuietly(touchMask, sample);
    if (result == ReadResult::Data)
        PublishSample(m_currentChannel, sample, touchMask);
    return result;
}
