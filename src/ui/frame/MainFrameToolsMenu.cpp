// The "工具" menu, made when the first tool is added to it and placed before the help menu.
#include "MainFrame.h"

#include "UiText.h"

#include <wx/menu.h>

wxMenu& MainFrame::ToolsMenu()
{
    const int existing = m_menuBar->FindMenu(Tr("工具"));
    if (existing != wxNOT_FOUND)
        return *m_menuBar->GetMenu(static_cast<size_t>(existing));
    size_t help = 0;
    while (help < m_menuBar->GetMenuCount() && m_menuBar->GetMenu(help) != m_menuHelp)
        ++help;
    auto* tools = new wxMenu;
    m_menuBar->Insert(help, tools, Tr("工具"));
    return *tools;
}
