/*
 * Judges the smaller margin against the noise, taken as at least 1: margins 30 and 4 with noise 6
 * give Short.
 */
#include "tuning/ScanVerdict.h"

#include <algorithm>

MarginVerdict JudgeMargin(const ScanFigures& figures)
{
    if (!figures.idleMargin)
        return MarginVerdict::Unmeasured;
    const double room = std::min<double>(*figures.idleMargin, figures.touchMargin.value_or(*figures.idleMargin));
    if (room < 0)
        return MarginVerdict::Failing;
    const int band = std::max(figures.stats.noisePp.value_or(0), 1);
    return room < band ? MarginVerdict::Short : MarginVerdict::Enough;
}
