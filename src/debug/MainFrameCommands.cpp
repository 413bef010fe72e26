// The controller commands as the window's operations, carried by the HID session link: the model is
// the window's channel table.
#include "MainFrame.h"

bool MainFrame::EnterDebug()
{
    return m_hidLink.Controller().EnterDebug();
}

bool MainFrame::ExitDebug()
{
    return m_hidLink.Controller().ExitDebug();
}

bool MainFrame::GetChannel()
{
    int32_t currentChannel = m_currentChannel;
    const bool ok = m_hidLink.GetChannel(m_channelCount, currentChannel);
    m_currentChannel = currentChannel;
    return ok;
}

bool MainFrame::GetParameter()
{
    return m_hidLink.Controller().GetParameter(m_channelCount, m_channelMap, m_threshold);
}

bool MainFrame::SetChannel()
{
    return m_hidLink.SetChannel(m_currentChannel);
}

bool MainFrame::SetParameter1()
{
    return m_hidLink.Controller().SetParameter1(m_channelCount, m_channelMap, m_threshold);
}

ReadResult MainFrame::ReadSample()
{
    // Quiet: the poll loop shows the first failure of a run, not one message every 5 ms.
    return m_hidLink.ReadSample();
}
