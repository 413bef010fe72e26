#pragma once
// The way from sample records to the chart: the spike filter and the batches of five, and the
// 250-point window with its plot vectors and maximum.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

struct PlotPoint {
    double x = 0;
    double y = 0;
};

constexpr int kSampleBandLimit = 249;

// A sample outside the valid band -249..249 is a spike: the filter replaces it.
constexpr bool IsSampleSpike(int sample)
{
    return sample > kSampleBandLimit || sample < -kSampleBandLimit;
}
constexpr uint8_t kBatchSize = 5;
constexpr size_t kBatchCapacity = 110;

// Sample-record step: replaces a spike outside -249..249 by the batch's latest sample, hands the
// batch of five on when the sixth sample arrives, then keeps the new sample.
void RecordSample(int16_t sample, std::array<int16_t, kBatchCapacity>& batch, uint8_t& count,
                  const std::function<void(const int16_t* samples, size_t count)>& handOn);

// The sample window of nine series (only series 0 is fed) with the plot vectors brought up to
// date on every append. Shared between the delivering thread and the chart tick: every member
// takes the lock.
class SampleWindow {
public:
    static constexpr size_t kSeries = 9;
    static constexpr size_t kCapacity = 250;

    void AppendPoint(const PlotPoint& point, size_t series);
    // Copies the plot vectors of a series.
    void CopyPlot(size_t series, std::vector<double>& xs, std::vector<double>& ys) const;
    size_t PointCount(size_t series) const;
    int16_t WindowMax() const;
    // Raises the maximum to at least value (the chart tick does this).
    void RaiseWindowMax(int16_t value);
    // The stream changed channel: series 0's curve breaks before its next point.
    void MarkBreak();
    // Where series 0's curve breaks, half way between the points on either side (plot x), oldest
    // first; a break shows once a point follows it and goes when its points leave the window.
    std::vector<double> BreakXs() const;

private:
    mutable std::mutex m_lock;
    std::array<std::deque<PlotPoint>, kSeries> m_points;
    std::array<std::vector<double>, kSeries> m_plotXs;
    std::array<std::vector<double>, kSeries> m_plotYs;
    int16_t m_windowMax = 0;
    // The largest sample of series 0's window, kept apart from the raises of the chart tick.
    int16_t m_seriesMax = 0;
    // Series 0's points ever appended, and the counts at which its breaks were marked.
    uint64_t m_appended = 0;
    std::deque<uint64_t> m_breaks;
};
