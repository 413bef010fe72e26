/*
 * Waits until both windows have settled, then writes the places of controls and menus to a text
 * file once. The constructor binds OnIdle, which runs CollectRects on each idle event until it
 * succeeds, then unbinds itself and passes the rectangles and the result of MenuPlaces to Write.
 * Controls are looked up afresh on each try, by translated caption, by type or by position on a
 * row, so the captions in the tables must match those the window shows. A lookup that fails costs
 * a line on stderr and its own entry, not the rest of the report.
 */
#include "GeometryReport.h"

#include "ControlSearch.h"
#include "DemoPanel.h"
#include "MenuBarRect.h"
#include "UiText.h"

#include <mathplot.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Controls found by the caption they show at start-up, in either language.
struct CaptionedControl {
    const char* name;
    const char* caption;
};

const CaptionedControl kCaptionedControls[] = {
    {"main.start", ">>  开始调试"}, {"main.usb", "USB"},           {"main.uart", "UART"},
    {"main.apply", "应用当前参数"}, {"main.export", "导出参数文件"}, {"main.auto", "自动阈值选择"},
    {"main.pause", "暂停"},         {"main.record", "录制"},         {"main.play", "播放"},
    {"main.scan", "扫描全部通道"},
};

struct MenuPlace {
    const char* name;
    const char* menu;
    const char* item;  // null for the menu itself
};

const MenuPlace kMenuPlaces[] = {
    {"main.menu.file", "文件", nullptr},
    {"main.menu.file.open", "文件", "打开录制…"},
    {"main.menu.tools", "工具", nullptr},
    {"main.menu.tools.guide", "工具", "调参向导…"},
    {"main.menu.tools.scan", "工具", "扫描全部通道"},
    {"main.menu.help", "帮助", nullptr},
    {"main.menu.help.manual", "帮助", "帮助"},
    {"main.menu.help.about", "帮助", "关于"},
};

constexpr int kChannelRows = 10;

// The item's place among the menu's items, separators not counted; 0 when the menu lacks it.
int ItemPlace(const wxMenu& menu, const wxString& label)
{
    // When the label is absent FindItem gives wxNOT_FOUND, which matches no item, and the loop
    // ends in 0. In a menu of item, separator, item, the last one has place 2.
    const int id = menu.FindItem(label);
    int place = 0;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        ++place;
        if (item->GetId() == id)
            return place;
    }
    return 0;
}

void Missing(const std::string& name)
{
    std::fprintf(stderr, "touchtuner-demo: the geometry report has no %s: no such control\n", name.c_str());
}

} // namespace

GeometryReport::GeometryReport(std::string path, wxFrame& frame, const DemoPanel& keys)
    : m_path(std::move(path)), m_frame(frame), m_keys(keys)
{
    // Bound with this handler, the binding goes with whichever of the two is destroyed first.
    m_frame.Bind(wxEVT_IDLE, &GeometryReport::OnIdle, this);
    // The window hands idle events only to the windows that ask for them.
    m_frame.SetExtraStyle(m_frame.GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}

void GeometryReport::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    std::vector<NamedRect> rects;
    if (!CollectRects(rects)) {
        // Idle events stop when nothing else happens, so another is asked for; otherwise the next
        // try could wait until the user does something.
        event.RequestMore();
        return;
    }
    // Unbound before the write, so the report is tried once, whether or not the write succeeds.
    m_frame.Unbind(wxEVT_IDLE, &GeometryReport::OnIdle, this);
    if (!Write(rects, MenuPlaces()))
        std::fprintf(stderr, "touchtuner-demo: the geometry report %s could not be written\n", m_path.c_str());
}

std::vector<std::pair<std::string, const wxWindow*>> GeometryReport::NamedControls() const
{
    std::vector<std::pair<std::string, const wxWindow*>> controls{{"main", &m_frame}, {"keys", &m_keys}};
    for (const CaptionedControl& control : kCaptionedControls)
        controls.emplace_back(control.name, FindByCaption(m_frame, control.caption));
    // The box is found from the UART control on its row; when that is missing, FindRightOnRow gets
    // null and returns null, and the entry counts as missing too.
    controls.emplace_back("main.baud", FindRightOnRow<wxTextCtrl>(FindByCaption(m_frame, "UART")));
    for (int row = 1; row <= kChannelRows; ++row) {
        // The number goes into the translated pattern, so FindByCaption does not fit here: it
        // would translate the finished text.
        const wxWindow* button = wxWindow::FindWindowByLabel(wxString::Format(Tr("通道%d"), row), &m_frame);
        const std::string number = std::to_string(row);
        controls.emplace_back("main.channel." + number, button);
        controls.emplace_back("main.threshold." + number, FindRightOnRow<wxTextCtrl>(button));
        if (row == 1)
            controls.emplace_back("main.channels", button ? button->GetParent() : nullptr);
    }
    controls.emplace_back("main.chart", FindDescendant<mpWindow>(&m_frame));
    controls.emplace_back("main.status", m_frame.GetStatusBar());
    for (const auto& [name, control] : m_keys.Controls())
        controls.emplace_back(name, control);
    return controls;
}

bool GeometryReport::CollectRects(std::vector<NamedRect>& rects) const
{
    if (!m_frame.IsShownOnScreen() || !m_keys.IsShownOnScreen())
        return false;
    const auto controls = NamedControls();
    // A shown control without a size is still being laid out; a hidden one is as good as missing.
    for (const auto& [name, control] : controls) {
        // This pass covers every control before the first is recorded, so a false return leaves
        // rects untouched, and Missing does not repeat its lines on each idle event.
        if (control != nullptr && control->IsShownOnScreen() && control->GetScreenRect().IsEmpty())
            return false;
    }
    for (const auto& [name, control] : controls) {
        if (control != nullptr && control->IsShownOnScreen())
            rects.push_back({name, control->GetScreenRect()});
        else
            Missing(name);
    }
    const wxRect menuBar = MenuBarScreenRect(m_frame);
    if (menuBar.IsEmpty())
        Missing("main.menubar");
    else
        rects.push_back({"main.menubar", menuBar});
    return true;
}

std::vector<NamedPosition> GeometryReport::MenuPlaces() const
{
    std::vector<NamedPosition> positions;
    const wxMenuBar* bar = m_frame.GetMenuBar();
    for (const MenuPlace& place : kMenuPlaces) {
        const int menuIndex = bar ? bar->FindMenu(Tr(place.menu)) : wxNOT_FOUND;
        // FindMenu counts from 0 and the report from 1, so the second menu, index 1, becomes 2.
        // That leaves 0 free to mean that the bar, the menu or the item was not found.
        const int position = menuIndex == wxNOT_FOUND ? 0
                             : place.item         ? ItemPlace(*bar->GetMenu(menuIndex), Tr(place.item))
                                                  : menuIndex + 1;
        if (position == 0)
            Missing(place.name);
        else
            positions.push_back({place.name, position});
    }
    return positions;
}

bool GeometryReport::Write(const std::vector<NamedRect>& rects, const std::vector<NamedPosition>& positions) const
{
    // The partial file lies in the same folder, so the rename stays within one directory.
    const std::string partial = m_path + ".partial";
    FILE* out = std::fopen(partial.c_str(), "w");
    if (!out)
        return false;
    for (const NamedRect& entry : rects)
        std::fprintf(out, "%s %d %d %d %d\n", entry.name.c_str(), entry.rect.x, entry.rect.y, entry.rect.width,
                     entry.rect.height);
    for (const NamedPosition& entry : positions)
        std::fprintf(out, "%s %d\n", entry.name.c_str(), entry.position);
    // fclose writes out what is still buffered, so a full disk may show only here; the rename is
    // then skipped and m_path stays as it was.
    if (std::fclose(out) != 0)
        return false;
    std::error_code error;
    std::filesystem::rename(partial, m_path, error);
    return !error;
}
