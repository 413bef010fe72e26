#pragma once
// The chart library of the Windows build, the maintained fork of wxMathPlot. ChartLibrary.h beside
// Debian's copy gives the same names for the Linux build; here they make the fork behave like it.
#include <mathplot.h>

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
