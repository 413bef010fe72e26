#include "shell/ToolWindowPlacement.h"

#include <algorithm>
#include <optional>

namespace {

// The tool right of the main window, its top level with the main window's where the area allows.
std::optional<ScreenRect> RightOf(const ScreenRect& main, PixelSize tool, const ScreenRect& area, int gap)
{
    const ScreenRect at{main.Right() + gap, PushInto(main.y, tool.height, area.y, area.height), tool.width,
                       tool.height};
    return area.Contains(at) ? std::optional<ScreenRect>(at) : std::nullopt;
}

std::optional<ScreenRect> Below(const ScreenRect& main, PixelSize tool, const ScreenRect& area, int gap)
{
    const ScreenRect at{PushInto(main.x, tool.width, area.x, area.width), main.Bottom() + gap, tool.width,
                       tool.height};
    return area.Contains(at) ? std::optional<ScreenRect>(at) : std::nullopt;
}

} // namespace

ToolPlacement PlaceToolWindow(const ScreenRect& workArea, const ScreenRect& main, PixelSize mainMinimum,
                              const std::vector<PixelSize>& toolLayouts, const ScreenRect& freeArea, int gap)
{
    // Beside the main window as it stands.
    for (size_t layout = 0; layout < toolLayouts.size(); ++layout) {
        const PixelSize tool = toolLayouts[layout];
        if (const auto at = RightOf(main, tool, workArea, gap))
            return {main, *at, layout};
        if (const auto at = Below(main, tool, workArea, gap))
            return {main, *at, layout};
    }
    // Room made: the main window to the area's left edge and narrower, or to its top and shorter.
    for (size_t layout = 0; layout < toolLayouts.size(); ++layout) {
        const PixelSize tool = toolLayouts[layout];
        const int width = std::min(main.width, workArea.width - gap - tool.width);
        if (width >= mainMinimum.width) {
            const int height = std::min(main.height, workArea.height);
            const ScreenRect narrowed{workArea.x, PushInto(main.y, height, workArea.y, workArea.height), width,
                                     height};
            if (const auto at = RightOf(narrowed, tool, workArea, gap))
                return {narrowed, *at, layout};
        }
        const int height = std::min(main.height, workArea.height - gap - tool.height);
        if (height >= mainMinimum.height) {
            const int width = std::min(main.width, workArea.width);
            const ScreenRect shortened{PushInto(main.x, width, workArea.x, workArea.width), workArea.y, width,
                                      height};
            if (const auto at = Below(shortened, tool, workArea, gap))
                return {shortened, *at, layout};
        }
    }
    // No room on the display: over the free area's top right corner, in the first layout it holds
    // (else the last one), within the work area.
    size_t layout = toolLayouts.empty() ? 0 : toolLayouts.size() - 1;
    for (size_t i = 0; i < toolLayouts.size(); ++i) {
        if (toolLayouts[i].width <= freeArea.width && toolLayouts[i].height <= freeArea.height) {
            layout = i;
            break;
        }
    }
    const PixelSize tool = toolLayouts.empty() ? PixelSize{} : toolLayouts[layout];
    const ScreenRect over{PushInto(freeArea.Right() - tool.width, tool.width, workArea.x, workArea.width),
                         PushInto(freeArea.y, tool.height, workArea.y, workArea.height), tool.width, tool.height};
    return {main, over, layout};
}
