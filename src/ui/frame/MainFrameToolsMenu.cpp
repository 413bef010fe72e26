// The "工具" menu, shared by the tools that hang their items on it.
#include "MainFrame.h"

#include "UiText.h"

#include <wx/menu.h>

wxMenu& MainFrame::ToolsMenu()
{
    if (m_menuTools != nullptr)
        return *m_menuTools;
    m_menuTools = new wxMenu;
    for (size_t i = 0; i < m_menuBar->GetMenuCount(); ++i) {
        if (m_menuBar->GetMenu(i) == m_menuHelp) {
            m_menuBar->Insert(i, m_menuTools, Tr("工具"));
            return *m_menuTools;
        }
    }
    m_menuBar->Append(m_menuTools, Tr("工具"));
    return *m_menuTools;
}
