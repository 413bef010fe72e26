#pragma once
// The compared reference's curve on the chart, in a lighter colour than the live curve and drawn
// before it, so the live or replayed curve stays on top. What it draws is given whole, in the
// chart's own x coordinates, in unbroken runs; the layer takes no part in fitting, so the chart's
// value range stays that of its own curves.
#include "ChartLibrary.h"
#include "record/ReferenceCurve.h"

#include <vector>

class ReferenceLayer : public ChartLayerWithoutBounds {
public:
    ReferenceLayer();
    void Show(std::vector<ReferenceRun> runs) { m_runs = std::move(runs); }
    const std::vector<ReferenceRun>& Runs() const { return m_runs; }
    void Plot(wxDC& dc, mpWindow& plot) override;

private:
    std::vector<ReferenceRun> m_runs;
};
