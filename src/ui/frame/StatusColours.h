#pragma once
// Colours of the status bar, of the channel indicators, of the markers and of a compared reference.
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <optional>

inline const wxColour kErrorColour(255, 135, 55);
inline const wxColour kOrdinaryColour(240, 240, 240);
inline const wxColour kSuccessColour(116, 234, 116);

inline const wxColour kChannelUsableColour(201, 230, 230);
inline const wxColour kChannelUsableTextColour(0, 0, 90);
inline const wxColour kChannelDisabledColour(204, 204, 204);
inline const wxColour kChannelTouchedColour(9, 145, 255);

// The readout's signal-to-noise ratio, meeting its pass mark or not: dark enough to read on grey.
inline const wxColour kSnrPassColour(0, 128, 0);
inline const wxColour kSnrFailColour(200, 0, 0);

// A ratio in the colour of its verdict; without one, no colour of its own (the theme's text colour,
// which is slow to ask of the toolkit at every readout).
inline wxColour SnrVerdictColour(const std::optional<bool>& pass)
{
    return !pass ? wxNullColour : *pass ? kSnrPassColour : kSnrFailColour;
}

// The markers' lines and labels on the chart and the touch timeline.
inline const wxColour kMarkerColour(190, 80, 0);

// A compared reference's curve: a pale violet, lighter than the live curve and unlike its other lines.
inline const wxColour kReferenceCurveColour(205, 170, 235);

// A green bar turns grey again after this many chart ticks.
constexpr uint32_t kStatusHighlightTicks = 25;
