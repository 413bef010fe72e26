// The keyboard's way to the window's commands: the 调试 menu (start/stop, pause, the channel
// steps), the 文件 menu's export, recording and quit, and the space key on the chart. Each command
// is its button's: a key does what the click would, and nothing while the button is greyed.
#include "MainFrame.h"

#include "ChartWindow.h"
#include "UiText.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>

#include <algorithm>

namespace {

void ClickIfEnabled(wxButton* button)
{
    if (!button->IsEnabled())
        return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

} // namespace

void MainFrame::AppendSessionMenu()
{
    // An item that stands for a button: usable when the button is.
    const auto buttonItem = [this](wxMenu& menu, const wxString& label, wxButton* button) {
        const int id = menu.Append(wxID_ANY, label)->GetId();
        Bind(wxEVT_MENU, [button](wxCommandEvent&) { ClickIfEnabled(button); }, id);
        Bind(wxEVT_UPDATE_UI, [button](wxUpdateUIEvent& event) { event.Enable(button->IsEnabled()); }, id);
    };
    auto* session = new wxMenu;
    buttonItem(*session, Tr("开始/结束调试") + "\tF5", m_buttonStartDebug);
    // Space is the chart's own key, not the menu's: the boxes of the window take it as text.
    buttonItem(*session, Tr("暂停/继续（图表上按空格键）"), m_buttonPause);
    const int previous = session->Append(wxID_ANY, Tr("上一通道") + "\tPgUp")->GetId();
    const int next = session->Append(wxID_ANY, Tr("下一通道") + "\tPgDn")->GetId();
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { StepChartedChannel(-1); }, previous);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { StepChartedChannel(1); }, next);
    for (const int id : {previous, next})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_sessionActive); }, id);
    const int edit = m_menuBar->FindMenu(Tr("编辑"));
    m_menuBar->Insert(edit == wxNOT_FOUND ? 0 : static_cast<size_t>(edit) + 1, session, Tr("调试"));

    const int fileIndex = m_menuBar->FindMenu(Tr("文件"));
    if (fileIndex == wxNOT_FOUND)
        return;
    wxMenu& file = *m_menuBar->GetMenu(static_cast<size_t>(fileIndex));
    file.AppendSeparator();
    buttonItem(file, Tr("导出参数文件…") + "\tCtrl+E", m_buttonExportPara);
    buttonItem(file, Tr("开始/停止录制") + "\tCtrl+R", m_buttonRecord);
    file.AppendSeparator();
    // Closing the window ends a session and a recording on its way out.
    const int quit = file.Append(wxID_EXIT, Tr("退出") + "\tCtrl+Q")->GetId();
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, quit);

    // The chart takes the keyboard when clicked, so that space reaches it.
    m_mathPlot->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        m_mathPlot->SetFocus();
        event.Skip();
    });
    m_mathPlot->Bind(wxEVT_KEY_DOWN, &MainFrame::OnChartKey, this);
}

void MainFrame::OnChartKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers())
        ClickIfEnabled(m_buttonPause);
    else
        event.Skip();
}

void MainFrame::StepChartedChannel(int step)
{
    const int count = static_cast<int>(m_comboBoxDebugChan->GetCount());
    if (!m_sessionActive || count == 0)
        return;
    const int from = std::clamp<int>(m_currentChannel, 1, count) - 1;
    ChartChannel((from + step + count) % count + 1);
}
