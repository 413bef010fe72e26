#include "DemoPanel.h"

#include "UiText.h"
#include "sim/SimBoard.h"

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include <utility>

namespace {

constexpr int kBorder = 8;

} // namespace

DemoPanel::DemoPanel(wxWindow* parent, std::vector<std::shared_ptr<SimBoard>> boards)
    : wxFrame(parent, wxID_ANY, Tr("模拟目标板"), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT)
    , m_boards(std::move(boards))
{
    auto* panel = new wxPanel(this);
    m_column = new wxBoxSizer(wxVERTICAL);
    m_column->Add(BuildKeyButtons(panel), 0, wxALL, kBorder);
    m_column->Add(BuildOwnTouchesToggle(panel), 0, wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    panel->SetSizer(m_column);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizerAndFit(frameSizer);
}

wxSizer* DemoPanel::BuildKeyButtons(wxWindow* panel)
{
    auto* keys = new wxGridSizer(2, 5, 4, 4);
    for (int key = 0; key < kKeys; ++key) {
        auto* button = new wxToggleButton(panel, wxID_ANY, wxString::Format(Tr("模拟按键 %d"), key + 1));
        button->Bind(wxEVT_TOGGLEBUTTON, [this, key](wxCommandEvent& event) {
            for (const std::shared_ptr<SimBoard>& board : m_boards) {
                if (event.IsChecked())
                    board->PressKey(key);
                else
                    board->ReleaseKey(key);
            }
        });
        keys->Add(button, 0, wxEXPAND);
        m_keyButtons.push_back(button);
    }
    return keys;
}

void DemoPanel::AddPullToggle(std::function<void(bool pulled)> pull)
{
    wxWindow* panel = m_column->GetContainingWindow();
    auto* toggle = new wxToggleButton(panel, wxID_ANY, Tr("模拟拔出"));
    toggle->SetToolTip(Tr("按下：目标板断开（串口挂断，USB 桥从设备列表中消失）；松开：重新插上。"));
    toggle->Bind(wxEVT_TOGGLEBUTTON, [pull](wxCommandEvent& event) { pull(event.IsChecked()); });
    m_column->Add(toggle, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, kBorder);
    m_pullToggle = toggle;
    GetSizer()->SetSizeHints(this);
}

wxSizer* DemoPanel::BuildOwnTouchesToggle(wxWindow* panel)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* ownTouches = new wxCheckBox(panel, wxID_ANY, Tr("自动触摸"));
    ownTouches->SetValue(m_boards.empty() || m_boards.front()->OwnTouches());
    ownTouches->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        for (const std::shared_ptr<SimBoard>& board : m_boards)
            board->SetOwnTouches(event.IsChecked());
    });
    row->Add(ownTouches);
    m_ownTouches = ownTouches;
    return row;
}

std::vector<std::pair<std::string, const wxWindow*>> DemoPanel::Controls() const
{
    std::vector<std::pair<std::string, const wxWindow*>> controls;
    for (size_t key = 0; key < m_keyButtons.size(); ++key)
        controls.emplace_back("keys.key." + std::to_string(key + 1), m_keyButtons[key]);
    controls.emplace_back("keys.touches", m_ownTouches);
    if (m_pullToggle)
        controls.emplace_back("keys.pull", m_pullToggle);
    return controls;
}

void DemoPanel::PlaceBeside(const wxWindow& window)
{
    const wxRect frame = window.GetRect();
    const int display = wxDisplay::GetFromWindow(&window);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize size = GetSize();
    constexpr int kGap = 8;
    wxPoint at(frame.GetRight() + kGap, frame.GetTop());
    if (at.x + size.x > area.GetRight())
        at = wxPoint(frame.GetLeft(), frame.GetBottom() + kGap);
    if (at.y + size.y > area.GetBottom())
        at = wxPoint(frame.GetRight() - size.x, frame.GetBottom() - size.y);
    Move(at);
}
