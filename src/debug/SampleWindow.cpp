#include "debug/SampleWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

int16_t WindowPeak(const std::deque<PlotPoint>& points)
{
    int16_t largest = 0;
    for (const PlotPoint& point : points)
        largest = std::max(largest, TruncateToInt16(point.y));
    return largest;
}

} // namespace

void RecordSample(int16_t sample, std::array<int16_t, kBatchCapacity>& batch, uint8_t& count,
                  const std::function<void(const int16_t* samples, size_t count)>& handOn)
{
    // The counter is the caller's; never index past the array whatever it holds.
    const size_t held = std::min<size_t>(count, batch.size());
    // A spike outside the valid band repeats the last good sample; the first sample has none.
    if (held >= 1 && IsSampleSpike(sample))
        sample = batch[held - 1];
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
    std::vector<double>& xs = m_plotXs[series];
    std::vector<double>& ys = m_plotYs[series];
    // The plot vectors follow the window step by step: rebuilding all 250 points on every sample
    // cost the serial reader about 5 % of a core at 921600 baud.
    points.push_back(point);
    ys.push_back(point.y);
    std::optional<int16_t> leaving;
    if (points.size() > kCapacity) {
        leaving = TruncateToInt16(points.front().y);
        points.pop_front();
        ys.erase(ys.begin());
    } else {
        // The chart spaces the points evenly whatever their timing; the newest is at the right.
        xs.push_back(2.0 * double(xs.size()));
    }
    // The max line belongs to the charted series: the largest sample of the window, never below 0.
    if (series != 0)
        return;
    ++m_appended;
    const uint64_t first = m_appended - points.size();
    while (!m_breaks.empty() && m_breaks.front() <= first)
        m_breaks.pop_front();
    const int16_t arriving = TruncateToInt16(point.y);
    // Only the departure of the peak itself can lower the maximum.
    if (leaving && *leaving >= m_seriesMax && arriving < m_seriesMax)
        m_seriesMax = WindowPeak(points);
    else
        m_seriesMax = std::max(m_seriesMax, arriving);
    m_windowMax = m_seriesMax;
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

void SampleWindow::MarkBreak()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Two switches without a point between them are one break.
    if (m_breaks.empty() || m_breaks.back() != m_appended)
        m_breaks.push_back(m_appended);
}

std::vector<double> SampleWindow::BreakXs() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const uint64_t first = m_appended - m_points[0].size();
    std::vector<double> xs;
    for (const uint64_t at : m_breaks) {
        if (at > first && at < m_appended)
            xs.push_back(2.0 * double(at - first) - 1.0);
    }
    return xs;
}
