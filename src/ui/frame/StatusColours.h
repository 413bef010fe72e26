#pragma once
// Colours of the status bar and of the channel indicators.
#include <wx/colour.h>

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

// A green bar turns grey again after this many chart ticks.
constexpr uint32_t kStatusHighlightTicks = 25;
