#pragma once
// The scan's bars, one per key under its tile: the key's latest level above its baseline, its
// noise band (the idle samples' spread above the baseline), its threshold mark and the peak of its
// last press, the bar coloured by the threshold's room (enough, short, failing). The key being
// scanned is framed. Drawn by itself; what it shows is given whole with Show, and it repaints only
// when that changes.
#include "tuning/ScanVerdict.h"

#include <wx/panel.h>

#include <optional>
#include <vector>

// One key's bar as drawn: heights in counts above the key's baseline.
struct ScanBar {
    wxString label;        // "1 TK0"
    bool scanned = false;  // the stream is on this key now
    MarginVerdict verdict = MarginVerdict::Unmeasured;
    std::optional<int> level;     // the latest sample
    std::optional<int> noiseTop;  // the idle maximum
    std::optional<int> threshold;
    std::optional<int> pressPeak;
    std::optional<double> snr;    // of the last press

    bool operator==(const ScanBar& other) const
    {
        return label == other.label && scanned == other.scanned && verdict == other.verdict &&
               level == other.level && noiseTop == other.noiseTop && threshold == other.threshold &&
               pressPeak == other.pressPeak && snr == other.snr;
    }
};

// The bar of a key from what the scan measured of it; label as its tile's.
ScanBar BarOf(const ScanFigures& figures, const wxString& label, bool scanned);

class ScanBarView : public wxPanel {
public:
    explicit ScanBarView(wxWindow* parent);

    void SetBars(std::vector<ScanBar> bars);
    const std::vector<ScanBar>& Bars() const { return m_bars; }
    // The colour a bar of this verdict is drawn in.
    static wxColour VerdictColour(MarginVerdict verdict);

private:
    void OnPaint(wxPaintEvent& event);
    // The count drawn at the top of every bar: the highest mark of all, with room above it.
    int ScaleTop() const;

    std::vector<ScanBar> m_bars;
};
