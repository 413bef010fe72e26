// The session steps as the window's operations, carried by the chosen link: the model is the
// window's channel table.
#include "MainFrame.h"

bool MainFrame::EnterDebug()
{
    return ChosenLink().Enter();
}

bool MainFrame::ExitDebug()
{
    return ChosenLink().Leave();
}

TableRead MainFrame::GetParameter()
{
    BoardTable table = WindowTable();
    const TableRead read = ChosenLink().ReadTable(table);
    // What a failed read got before it failed is kept, as the board said it.
    if (read != TableRead::Streamed)
        TakeTable(table);
    return read;
}

BoardTable MainFrame::WindowTable() const
{
    BoardTable table;
    table.count = m_channelCount;
    table.mapping = m_channelMap;
    table.threshold = m_threshold;
    table.current = m_currentChannel;
    return table;
}

void MainFrame::TakeTable(const BoardTable& table)
{
    m_channelCount = table.count;
    m_channelMap = table.mapping;
    m_threshold = table.threshold;
    m_currentChannel = table.current;
}
