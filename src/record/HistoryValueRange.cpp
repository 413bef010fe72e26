/*
 * Works out which values a chart spans and fits the drawn values into that range. The range comes
 * from the data until Zoom stores one of its own, and clipping then changes the values in place.
 */
#include "record/HistoryValueRange.h"

#include "debug/SampleWindow.h"

#include <algorithm>

namespace {

// Room below and above the fitted values, as a share of their height.
constexpr double kFootroom = 0.05;
constexpr double kHeadroom = 0.12;

bool InBand(double value)
{
    return value >= -kSampleBandLimit && value <= kSampleBandLimit;
}

} // namespace

ValueSpan FittedValueSpan(const std::vector<double>& values, double threshold)
{
    // Starting at the threshold keeps its line in the range even when no value lies in the band.
    double low = threshold;
    double high = threshold;
    for (double value : values) {
        if (!InBand(value))
            continue;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    const double height = std::max(high - low, kMinFittedHeight);
    return {low - height * kFootroom, high + height * kHeadroom};
}

void HistoryValueRange::Zoom(double factor, double atShare, const ValueSpan& fitted)
{
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0))
        return;
    const ValueSpan shown = Shown(fitted);
    const double anchor = shown.low + atShare * shown.Height();
    const double height = std::clamp(shown.Height() * factor, kMinHeight, kMaxHeight);
    // Zooming 0..100 by 0.5 at share 0.25 holds value 25 and gives 12.5..62.5.
    const double low = anchor - atShare * height;
    m_zoomed = ValueSpan{low, low + height};
}

std::vector<SpikeMark> ClipToSpan(std::vector<double>& values, const ValueSpan& span)
{
    std::vector<SpikeMark> spikes;
    for (size_t i = 0; i < values.size(); ++i) {
        // The spike test must come before the clamp, which overwrites the value.
        if (!InBand(values[i]))
            spikes.push_back({i, values[i] > 0});
        values[i] = std::clamp(values[i], span.low, span.high);
    }
    return spikes;
}
