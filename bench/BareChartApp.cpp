/*
 * Opens a frame with one chart, feeds it on a timer and prints the repaint count and rate at exit.
 * Each tick asks the feed whether a repaint is due and only then hands its curve to the chart.
 * Paint events, not ticks, are counted, and the times of the first and last give the rate.
 */
#include "BareChartApp.h"

#include "CloseOnSignal.h"

#include <wx/frame.h>

#include <chrono>
#include <cstdio>

namespace {

// The program's chart tick.
constexpr int kTickMs = 20;

bool ReadSize(int argc, wxChar** argv, wxSize& size)
{
    int width = 0;
    int height = 0;
    if (argc != 3 || wxString(argv[1]) != "--size" || std::sscanf(wxString(argv[2]).utf8_str(), "%dx%d", &width, &height) != 2 ||
        width <= 0 || height <= 0)
        return false;
    size = wxSize(width, height);
    return true;
}

} // namespace

bool BareChartApp::OnInit()
{
    wxSize size;
    if (!ReadSize(argc, argv, size)) {
        std::fprintf(stderr, "usage: %s --size WIDTHxHEIGHT\n", wxString(argv[0]).utf8_str().data());
        return false;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bare chart");
    m_chart = &MakeChart(*frame);
    m_chart->Window().Bind(wxEVT_PAINT, &BareChartApp::OnChartPaint, this);
    frame->SetClientSize(size);
    frame->Show();
    CloseWindowOnEndRequest(*this);

    m_feed = std::make_unique<BareChartFeed>(BareChartFeed::Clock::now());
    m_tick.Bind(wxEVT_TIMER, &BareChartApp::OnTick, this);
    m_tick.Start(kTickMs);
    return true;
}

int BareChartApp::OnExit()
{
    m_tick.Stop();
    const double seconds = std::chrono::duration<double>(m_lastRepaint - m_firstRepaint).count();
    // N repaints span N - 1 intervals: 201 over 10 s print 20.0. With none or one, both times are
    // equal and 0.0 is printed.
    std::printf("repaints=%llu\nrepaints_per_second=%.1f\n", static_cast<unsigned long long>(m_repaints),
                seconds > 0 ? double(m_repaints - 1) / seconds : 0.0);
    return wxApp::OnExit();
}

void BareChartApp::OnTick(wxTimerEvent&)
{
    if (m_feed->Tick(BareChartFeed::Clock::now()))
        m_chart->ShowCurve(m_feed->Xs(), m_feed->Ys());
}

void BareChartApp::OnChartPaint(wxPaintEvent& event)
{
    // Passes the event on to the chart's own paint handler, without which the chart would not
    // draw.
    event.Skip();
    m_lastRepaint = BareChartFeed::Clock::now();
    if (m_repaints++ == 0)
        m_firstRepaint = m_lastRepaint;
}
