#include "debug/LabelPlacement.h"

#include <algorithm>
#include <numeric>

std::vector<int> PlaceLabels(const std::vector<LabelSlot>& labels, int top, int bottom, int gap)
{
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].wantedTop < labels[b].wantedTop; });

    std::vector<int> tops(labels.size(), top);
    // Downwards: each label below the one above it.
    int free = top;
    for (size_t i : order) {
        tops[i] = std::max(labels[i].wantedTop, free);
        free = tops[i] + labels[i].height + gap;
    }
    // Upwards: each label above the one below it, the last one above the bottom.
    int limit = bottom;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        tops[*it] = std::min(tops[*it], limit - labels[*it].height);
        limit = tops[*it] - gap;
    }
    // Too many for the height: stack from the top, overflowing at the bottom rather than the top.
    free = top;
    for (size_t i : order) {
        tops[i] = std::max(tops[i], free);
        free = tops[i] + labels[i].height + gap;
    }
    return tops;
}
