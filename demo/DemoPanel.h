#pragma once
// The demo's small tool window "模拟目标板": what a finger or a cable would do to the simulated
// boards, one control row per kind of action, acting on every board of the demo at once.
#include <wx/frame.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class SimBoard;
class wxGridSizer;
class wxSizer;

class DemoPanel : public wxFrame {
public:
    static constexpr int kKeys = 10;

    DemoPanel(wxWindow* parent, std::vector<std::shared_ptr<SimBoard>> boards);
    // Beside the main window, never over its controls (shell/ToolWindowPlacement.h): right of it or
    // below, the keys in two rows or, where only a narrow window has room, in five rows of two; the
    // main window is narrowed or shortened within its minimum where the display has no such room, and
    // on a display too small even for that the keys, captioned by number, go over the chart.
    void PlaceBeside(wxWindow& window);
    // "模拟拔出": pressed, the boards are pulled (the serial line hangs up, the bridge goes from the
    // HID list); released, they are plugged back. pull is told the new state.
    void AddPullToggle(std::function<void(bool pulled)> pull);
    // The controls by the names of the geometry report: keys.key.1 .. keys.key.10, keys.touches and
    // (once added) keys.pull.
    std::vector<std::pair<std::string, const wxWindow*>> Controls() const;

private:
    // "模拟按键 1" .. "模拟按键 10": a pressed toggle holds that key on every board.
    wxSizer* BuildKeyButtons(wxWindow* panel);
    // Lays the keys out in the layout of this index; the window's size that then fits them.
    wxSize FitKeyLayout(size_t layout);
    // "自动触摸": the boards' own touches, which come and go by themselves. A measurement of the keys
    // wants them off, so that only the operator's presses touch a key.
    wxSizer* BuildOwnTouchesToggle(wxWindow* panel);

    std::vector<std::shared_ptr<SimBoard>> m_boards;
    wxSizer* m_column = nullptr;
    wxGridSizer* m_keys = nullptr;
    std::vector<wxWindow*> m_keyButtons;
    const wxWindow* m_ownTouches = nullptr;
    const wxWindow* m_pullToggle = nullptr;
};
