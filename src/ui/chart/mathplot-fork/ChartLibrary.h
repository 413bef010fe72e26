#pragma once
// The chart library of the Windows build, the maintained fork of wxMathPlot. ChartLibrary.h beside
// Debian's copy gives the same names for the Linux build; here they make the fork behave like it.
#include <mathplot.h>

#include <algorithm>
#include <utility>

// A layer that draws but takes no part in fitting the axes to the data (the fork's queries are const).
class ChartLayerWithoutBounds : public mpLayer {
public:
    bool HasBBox() const override { return false; }
};

// The fork's axes label a data range of their own mapped onto the chart, leave the label texts to
// a subclass and draw in grey. The unit range makes the mapping the identity; the texts and the
// black are Debian's.
template <typename Axis>
class ChartScale : public Axis {
public:
    template <typename... Arguments>
    explicit ChartScale(const char* labelFormat, Arguments&&... arguments)
        : Axis(std::forward<Arguments>(arguments)...)
        , m_labelFormat(labelFormat)
    {
        Axis::SetDataRange(0, 1);
        Axis::SetPen(*wxBLACK_PEN);
    }

protected:
    void formatLabels() override
    {
        for (auto& label : Axis::m_tickLabels)
            label.label = wxString::Format(m_labelFormat, label.pos);
    }

private:
    const char* m_labelFormat;
};

class ChartScaleX : public ChartScale<mpScaleX> {
public:
    ChartScaleX(const wxString& name, int flags, bool ticks, unsigned int type)
        : ChartScale<mpScaleX>("%.0f", name, flags, ticks, type)
    {
    }
};

class ChartScaleY : public ChartScale<mpScaleY> {
public:
    ChartScaleY(const wxString& name, int flags, bool ticks)
        : ChartScale<mpScaleY>("%.2f", name, flags, ticks)
    {
    }
};

// Fits the axes to the layers' bounding boxes. The fork's own Fit() fits a fixed unit square, so
// the boxes are gathered here, as Debian's library does it.
inline void FitChart(mpWindow& chart)
{
    bool found = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (unsigned int i = 0; i < chart.CountAllLayers(); ++i) {
        const mpLayer* layer = chart.GetLayer(static_cast<int>(i));
        if (!layer->HasBBox())
            continue;
        minX = found ? std::min(minX, layer->GetMinX()) : layer->GetMinX();
        maxX = found ? std::max(maxX, layer->GetMaxX()) : layer->GetMaxX();
        minY = found ? std::min(minY, layer->GetMinY()) : layer->GetMinY();
        maxY = found ? std::max(maxY, layer->GetMaxY()) : layer->GetMaxY();
        found = true;
    }
    if (found)
        chart.Fit(minX, maxX, minY, maxY);
}
