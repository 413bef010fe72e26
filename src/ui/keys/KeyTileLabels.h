#pragma once
// The key tiles' captions, "3 TK2": a row's number and the key it maps. The chart tick asks for
// them at every tick; formatting ten captions each time was a few per cent of the streaming window's
// CPU, so they are made again only when the mapping or the number of rows shown changes.
#include "debug/TouchController.h"

#include <wx/string.h>

#include <vector>

class KeyTileLabels {
public:
    // The captions of the first `rows` rows of the mapping `map`.
    const std::vector<wxString>& Of(const ChannelValues& map, int rows);

private:
    ChannelValues m_map{};
    int m_rows = -1;
    std::vector<wxString> m_labels;
};
