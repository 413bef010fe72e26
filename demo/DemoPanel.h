#pragma once
// "模拟目标板": the demo's small tool window beside the main one, where the user plays the bench
// (pulls the board, touches its keys). Each control is added by a function of its own.
#include <wx/frame.h>

#include <functional>

class wxSizer;

class DemoPanel : public wxFrame {
public:
    explicit DemoPanel(wxWindow* parent);
    // Where the controls go, top to bottom.
    wxSizer& Controls() { return *m_controls; }
    // Sizes the window to its controls once they are all added.
    void FitControls();

private:
    wxSizer* m_controls = nullptr;
};

// "模拟拔出": pressed, both simulated boards are pulled (the serial line hangs up, the bridge goes
// from the HID list); released, they are plugged back. pull is told the new state.
void AddPullToggle(DemoPanel& panel, std::function<void(bool pulled)> pull);
