#pragma once
// The values a paused chart shows. Fitted, the range holds the samples inside the board's valid
// band and the threshold line, so a spike that the filter would have replaced does not flatten the
// curve; the operator may zoom it around a value until it is fitted again. Samples outside the
// range are drawn on its edge, and the spikes among the samples are marked where they are drawn.
#include <cstddef>
#include <optional>
#include <vector>

struct ValueSpan {
    double low = 0;
    double high = 0;
    double Height() const { return high - low; }
};

// The range that holds the values inside the valid band and the threshold, with some room below
// and more above (where the line labels and touches are); at least kMinFittedHeight tall.
ValueSpan FittedValueSpan(const std::vector<double>& values, double threshold);
constexpr double kMinFittedHeight = 10;

class HistoryValueRange {
public:
    // Zooming in stops at this many counts from bottom to top, zooming out at the samples' whole range.
    static constexpr double kMinHeight = 4;
    static constexpr double kMaxHeight = 65536;

    // Back to following the fitted range.
    void Fit() { m_zoomed.reset(); }
    bool Zoomed() const { return m_zoomed.has_value(); }
    // The range drawn: the zoomed one, or else the fitted one given.
    ValueSpan Shown(const ValueSpan& fitted) const { return m_zoomed.value_or(fitted); }
    // factor below 1 zooms in; the value at atShare of the height (0 bottom, 1 top) stays there.
    void Zoom(double factor, double atShare, const ValueSpan& fitted);

private:
    std::optional<ValueSpan> m_zoomed;
};

// A spike among the drawn values: where it stands in them and which way it left the valid band.
struct SpikeMark {
    size_t index = 0;
    bool high = false;
};

// Puts each value outside span on its nearer edge and lists the spikes among the values.
std::vector<SpikeMark> ClipToSpan(std::vector<double>& values, const ValueSpan& span);
