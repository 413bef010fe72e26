#pragma once
// Where the controls are, for the scripts that drive the demo with the mouse (the manual's pictures,
// the benchmark soak, the Windows checks): on only when TOUCHTUNER_GEOMETRY_REPORT names a file.
// Once both windows are on the screen and laid out, it writes one line per control there:
//   NAME X Y WIDTH HEIGHT   the control's rectangle in screen pixels
//   NAME POSITION           a menu's place on the menu bar, or an item's place in its menu (from 1,
//                           separators not counted), for the keyboard
// The file appears whole (written beside it, then renamed), so a script may read it once it exists.
#include <wx/event.h>
#include <wx/gdicmn.h>

#include <string>
#include <utility>
#include <vector>

class wxFrame;
class wxWindow;
class DemoPanel;

struct NamedRect {
    std::string name;
    wxRect rect;
};

struct NamedPosition {
    std::string name;
    int position;
};

class GeometryReport : public wxEvtHandler {
public:
    GeometryReport(std::string path, wxFrame& frame, const DemoPanel& keys);
    GeometryReport(const GeometryReport&) = delete;
    GeometryReport& operator=(const GeometryReport&) = delete;

private:
    void OnIdle(wxIdleEvent& event);
    // The controls by their names in the report; null for those not found.
    std::vector<std::pair<std::string, const wxWindow*>> NamedControls() const;
    // False while a window is not on the screen yet or a control has no size.
    bool CollectRects(std::vector<NamedRect>& rects) const;
    std::vector<NamedPosition> MenuPlaces() const;
    bool Write(const std::vector<NamedRect>& rects, const std::vector<NamedPosition>& positions) const;

    std::string m_path;
    wxFrame& m_frame;
    const DemoPanel& m_keys;
};
