#include "DemoPanel.h"

#include "UiText.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

namespace {

constexpr int kBorder = 8;

} // namespace

DemoPanel::DemoPanel(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, Tr("模拟目标板"), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT)
{
    auto* panel = new wxPanel(this);
    m_controls = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(m_controls);
}

void DemoPanel::FitControls()
{
    wxWindow* panel = m_controls->GetContainingWindow();
    panel->Layout();
    SetClientSize(panel->GetBestSize());
}

void AddPullToggle(DemoPanel& panel, std::function<void(bool pulled)> pull)
{
    wxWindow* parent = panel.Controls().GetContainingWindow();
    auto* toggle = new wxToggleButton(parent, wxID_ANY, Tr("模拟拔出"));
    toggle->SetToolTip(Tr("按下：目标板断开（串口挂断，USB 桥从设备列表中消失）；松开：重新插上。"));
    toggle->Bind(wxEVT_TOGGLEBUTTON, [pull](wxCommandEvent& event) { pull(event.IsChecked()); });
    panel.Controls().Add(toggle, 0, wxALL | wxEXPAND, kBorder);
}
