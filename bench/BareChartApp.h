#pragma once
// The frame of a bare comparison window: one chart filling a frame sized like the program's chart
// (--size WIDTHxHEIGHT, in window units), ticked every 20 ms as the program's chart is, and closed
// by SIGTERM, upon which it prints how often the chart was repainted.
#include "BareChartFeed.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class wxWindow;

// The chart under comparison.
class BareChart {
public:
    virtual ~BareChart() = default;
    virtual wxWindow& Window() = 0;
    // Shows the curve: the window repaints it whole, as the program's chart does.
    virtual void ShowCurve(const std::vector<double>& xs, const std::vector<double>& ys) = 0;
};

class BareChartApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

protected:
    // The chart, a child of parent (which owns it).
    virtual BareChart& MakeChart(wxWindow& parent) = 0;

private:
    void OnTick(wxTimerEvent& event);
    void OnChartPaint(wxPaintEvent& event);

    BareChart* m_chart = nullptr;
    std::unique_ptr<BareChartFeed> m_feed;
    wxTimer m_tick;
    uint64_t m_repaints = 0;
    BareChartFeed::Clock::time_point m_firstRepaint;
    BareChartFeed::Clock::time_point m_lastRepaint;
};
