/*
 * Builds a window of toggles whose events go straight to the simulated boards, and fits that
 * window beside another one. The constructor makes the keys and the check box; a pull toggle has
 * to be added before PlaceBeside, which measures the finished window. PlaceBeside tries each key
 * layout on the real buttons, hands the measured sizes to PlaceToolWindow, and applies the layout
 * and rectangles that come back.
 */
#include "DemoPanel.h"

#include "ControlSearch.h"
#include "UiText.h"
#include "shell/ToolWindowPlacement.h"
#include "sim/SimBoard.h"

#include <mathplot.h>

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr int kBorder = 8;
// The keys' layouts, the preferred first: two rows of five, five rows of two, and for a display
// too small for either beside the main window, two rows of five keys captioned by number alone.
struct KeyLayout {
    int columns;
    bool numbersOnly;
};
// FitKeyLayout takes an index into this table and PlaceToolWindow's answer is used as one, so the
// sizes must be handed over in this order.
constexpr KeyLayout kKeyLayouts[] = {{5, false}, {2, false}, {5, true}};
constexpr int kNumberPadding = 24;

wxString KeyCaption(int key)
{
    // Key indexes start at 0 and the numbers shown at 1, so key 9 is captioned 10.
    return wxString::Format(Tr("模拟按键 %d"), key + 1);
}
constexpr int kGap = 8;

ScreenRect ToPixels(const wxRect& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

wxRect ToWx(const ScreenRect& rect)
{
    return wxRect(rect.x, rect.y, rect.width, rect.height);
}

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
    // With 0 rows the grid derives them from the number of buttons, so SetCols alone can later
    // turn ten keys from 2 rows into 5.
    auto* keys = new wxGridSizer(0, kKeyLayouts[0].columns, 4, 4);
    m_keys = keys;
    for (int key = 0; key < kKeys; ++key) {
        auto* button = new wxToggleButton(panel, wxID_ANY, KeyCaption(key));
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
    // The constructor has already fitted the window, so its minimum and size are worked out again
    // to make room for the new row.
    GetSizer()->SetSizeHints(this);
}

wxSizer* DemoPanel::BuildOwnTouchesToggle(wxWindow* panel)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* ownTouches = new wxCheckBox(panel, wxID_ANY, Tr("自动触摸"));
    // The box starts from the first board's state alone, or checked when there are no boards; a
    // click then gives all boards the same value.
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

wxSize DemoPanel::FitKeyLayout(size_t layout)
{
    const KeyLayout& keys = kKeyLayouts[layout];
    m_keys->SetCols(keys.columns);
    for (size_t key = 0; key < m_keyButtons.size(); ++key) {
        wxWindow* button = m_keyButtons[key];
        const wxString caption = KeyCaption(static_cast<int>(key));
        // Each pass sets label, tooltip and minimum width afresh, because an earlier layout may
        // have left its own. The width is measured on "10", the longest number, so the number-only
        // keys share one minimum width.
        button->SetLabel(keys.numbersOnly ? wxString::Format("%d", static_cast<int>(key) + 1) : caption);
        button->SetToolTip(keys.numbersOnly ? caption : wxString());
        // A number needs no button of the usual width.
        button->SetMinSize(keys.numbersOnly ? wxSize(button->GetTextExtent("10").x + button->FromDIP(kNumberPadding), -1)
                                            : wxDefaultSize);
    }
    // The panel remembers its best size; without this the previous layout's size could be measured
    // again.
    m_column->GetContainingWindow()->InvalidateBestSize();
    GetSizer()->SetSizeHints(this);
    return GetSizer()->ComputeFittingWindowSize(this);
}

void DemoPanel::PlaceBeside(wxWindow& window)
{
    const int display = wxDisplay::GetFromWindow(&window);
    // A window that is on no display falls back to the first one, index 0.
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    std::vector<PixelSize> layouts;
    for (size_t layout = 0; layout < std::size(kKeyLayouts); ++layout) {
        const wxSize size = FitKeyLayout(layout);
        layouts.push_back({size.x, size.y});
    }
    // The chart has no controls on it: the one part of the window the keys may cover.
    const wxWindow* chart = FindDescendant<mpWindow>(&window);
    // Without a chart the free area is an empty rectangle.
    const wxRect freeArea = chart != nullptr ? chart->GetScreenRect() : wxRect();
    const wxSize minimum = window.GetMinSize();
    const ToolPlacement placed = PlaceToolWindow(ToPixels(area), ToPixels(window.GetRect()), {minimum.x, minimum.y},
                                                 layouts, ToPixels(freeArea), kGap);
    window.SetSize(ToWx(placed.main));
    // The measuring loop left the last layout on the buttons, so the chosen one is set up again
    // before the window takes its size.
    FitKeyLayout(placed.layout);
    SetSize(ToWx(placed.tool));
}
