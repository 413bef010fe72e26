/*
 * Enables the write-and-verify menu item during a session, and explains on the apply button why
 * applying has to wait until the session ends.
 */
#include "ui/params/WriteCommandHint.h"

#include "UiText.h"

#include <wx/button.h>
#include <wx/menuitem.h>

WriteCommandHint::WriteCommandHint(wxButton& apply, wxMenuItem& writeAndVerify)
    : m_apply(apply), m_writeAndVerify(writeAndVerify)
{
    // Starts in the state without a session.
    SessionRunning(false);
}

void WriteCommandHint::SessionRunning(bool running)
{
    m_writeAndVerify.Enable(running);
    if (running)
        m_apply.SetToolTip(Tr("调试进行中无法应用：请先结束调试，或使用 工具 → 写入并校验（Ctrl+Shift+W）"));
    else
        m_apply.UnsetToolTip();
}
