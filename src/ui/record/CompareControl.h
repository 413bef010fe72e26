#pragma once
// A comparison: a reference (a second recording, or a session's history kept aside) drawn under the
// live, replayed or paused curve in its own layer, aligned at the start or at one of its markers
// chosen beside the readout, and its figures over the readout's window shown beside the readout's
// own. A note beside the choice names the reference and says when it cannot be drawn: it holds no
// sample of the charted channel, or the view has no marker to meet the chosen one (yet).
#include "record/CompareAlignment.h"
#include "record/MarkerList.h"
#include "record/SampleHistory.h"
#include "tuning/SignalReadout.h"

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class HistoryChart;
class ReferenceLayer;
class mpWindow;
class wxChoice;
class wxStaticText;
class wxWindow;

class CompareControl : public wxEvtHandler {
public:
    struct Parts {
        HistoryChart& chart;
        mpWindow& plot;
        ReferenceLayer& layer;  // owned by the plot
        std::function<int()> chartedChannel;
        // The time at which the view starts: the reference's start stands there when aligned at the start.
        std::function<uint64_t()> viewStartMs;
    };
    // The choice, the note and the reference's ratio are made children of parent, hidden, for the
    // window to place.
    CompareControl(wxWindow& parent, Parts parts);
    ~CompareControl() override;

    // Compares with this reference (in place of one compared before), aligned at the start.
    void Start(std::unique_ptr<SampleHistory> reference, MarkerList markers, const wxString& name);
    void End();
    bool Active() const { return m_reference != nullptr; }

    wxChoice* AlignmentChoice() const { return m_choice; }
    wxStaticText* Note() const { return m_note; }
    wxStaticText* ReferenceSnr() const { return m_snr; }

    // The reference's figures over the view's window from viewFromMs to viewToMs, its ratio shown
    // in its own label (in the colour of its verdict, the theme's without one); none while no
    // comparison runs.
    std::optional<ReadoutParts> ShowFigures(uint64_t viewFromMs, uint64_t viewToMs);

private:
    // None while the chosen marker has no partner in the view.
    std::optional<CompareAlignment> Alignment() const;
    void Trace(const SampleHistory& history, uint64_t first, uint64_t end, double xAtZero, double xPerSample);
    void ShowNote(const wxString& problem);
    void ShowParts(bool shown);
    void OnAlignmentChoice(wxCommandEvent& event);

    Parts m_parts;
    wxChoice* m_choice = nullptr;
    wxStaticText* m_note = nullptr;
    wxStaticText* m_snr = nullptr;
    std::unique_ptr<SampleHistory> m_reference;
    MarkerList m_markers;
    wxString m_name;
    uint64_t m_referenceStartMs = 0;
    // Whether the reference has the channel, found once for each channel asked about.
    int m_checkedChannel = 0;
    bool m_holdsChannel = false;
};
