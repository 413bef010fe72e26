/*
 * Reuses the captions while mapping and row count stay the same; the returned reference shows the
 * latest call's captions.
 */
#include "ui/keys/KeyTileLabels.h"

const std::vector<wxString>& KeyTileLabels::Of(const ChannelValues& map, int rows)
{
    if (rows == m_rows && map == m_map)
        return m_labels;
    m_map = map;
    m_rows = rows;
    m_labels.clear();
    for (int row = 0; row < rows; ++row)
        m_labels.push_back(wxString::Format(wxS("%d TK%d"), row + 1, static_cast<int>(map[row])));
    return m_labels;
}
