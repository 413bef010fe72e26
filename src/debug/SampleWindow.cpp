#include "debug/SampleWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Toward zero, as a cast would, but saturating: a double outside int16 has no defined cast.
int16_t TruncateToInt16(double value)
{
    if (std::isnan(value))
        return 0;
    const double clamped = std::clamp(value, double(std::numeric_limits<int16_t>::min()),
                                      double(std::numeric_limits<int16_t>::max()));
    return static_cast<int16_t>(clamped);
}

} // namespace

void RecordSample(int16_t sample, std::array<int16_t, kBatchCapacity>& batch, uint8_t& count,
                  const std::function<void(const int16_t* samples, size_t count)>& handOn)
{
    // The counter is the caller's; never index past the array whatever it holds.
    const size_t held = std::min<size_t>(count, batch.size());
    // A spike outside the valid band repeats the last good sample; the first sample has none.
    if (held >= 1) {
        if (sample > kSampleBandLimit)
            sample = batch[held - 1];
        if (sample < -kSampleBandLimit)
            sample = batch[held - 1];
    }
    if (count >= kBatchSize) {
        if (handOn)
            handOn(batch.data(), held);
        count = 0;
    }
    if (count < batch.size())
        batch[count++] = sample;
}

void SampleWindow::AppendPoint(const PlotPoint& point, size_t series)
{
    if (series >= kSeries)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    std::deque<PlotPoint>& points = m_points[series];
    points.push_back(point);
    if (points.size() > kCapacity)
        points.pop_front();

    std::vector<double>& xs = m_plotXs[series];
    std::vector<double>& ys = m_plotYs[series];
    xs.clear();
    ys.clear();
    int16_t largest = 0;
    // The chart spaces the points evenly whatever their timing; the newest is at the right.
    for (size_t i = 0; i < points.size(); ++i) {
        xs.push_back(2.0 * double(i));
        ys.push_back(points[i].y);
        largest = std::max(largest, TruncateToInt16(points[i].y));
    }
    // The max line belongs to the charted series.
    if (series == 0)
        m_windowMax = largest;
}

void SampleWindow::CopyPlot(size_t series, std::vector<double>& xs, std::vector<double>& ys) const
{
    if (series >= kSeries) {
        xs.clear();
        ys.clear();
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    xs = m_plotXs[series];
    ys = m_plotYs[series];
}

size_t SampleWindow::PointCount(size_t series) const
{
    if (series >= kSeries)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_points[series].size();
}

int16_t SampleWindow::WindowMax() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_windowMax;
}

void SampleWindow::RaiseWindowMax(int16_t value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_windowMax = std::max(m_windowMax, value);
}
