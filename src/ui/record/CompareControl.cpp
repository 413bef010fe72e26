/*
 * Keeps a reference history and draws it under the chart's own curve. The chart calls Trace
 * through its underlay hook whenever it draws, passing the samples shown and their scale; Trace
 * works out the alignment from the current choice, updates the note and fills the reference layer.
 * The figures go another way: the owner asks for them with a time window. Both read the choice
 * afresh, so a new selection needs no state beyond the control itself.
 */
#include "ui/record/CompareControl.h"

#include "ChartLibrary.h"
#include "StatusColours.h"
#include "UiText.h"
#include "record/ReferenceCurve.h"
#include "record/ReferenceMeasure.h"
#include "ui/record/HistoryChart.h"
#include "ui/record/ReferenceLayer.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

namespace {

// Points taken per pixel column of the plot: enough for a curve as smooth as the plot can show.
constexpr int kPointsPerColumn = 2;

wxString MarkerItem(const Marker& marker)
{
    const wxString text = marker.text.empty() ? Tr("标记") : wxString::FromUTF8(marker.text);
    return wxString::Format(Tr("对齐标记：%s（%.1f 秒）"), text, static_cast<double>(marker.timeMs) / 1000.0);
}

} // namespace

CompareControl::CompareControl(wxWindow& parent, Parts parts)
    : m_parts(std::move(parts))
{
    m_choice = new wxChoice(&parent, wxID_ANY);
    m_note = new wxStaticText(&parent, wxID_ANY, wxEmptyString);
    m_snr = new wxStaticText(&parent, wxID_ANY, wxEmptyString);
    ShowParts(false);
    m_choice->Bind(wxEVT_CHOICE, &CompareControl::OnAlignmentChoice, this);
    m_parts.chart.SetUnderlay([this](const SampleHistory& history, uint64_t first, uint64_t end, double xAtZero,
                                     double xPerSample) { Trace(history, first, end, xAtZero, xPerSample); });
}

CompareControl::~CompareControl()
{
    // The underlay captures this, so the chart must let go of it before the object is gone.
    m_parts.chart.SetUnderlay({});
    m_choice->Unbind(wxEVT_CHOICE, &CompareControl::OnAlignmentChoice, this);
}

void CompareControl::Start(std::unique_ptr<SampleHistory> reference, MarkerList markers, const wxString& name)
{
    m_reference = std::move(reference);
    m_markers = std::move(markers);
    m_name = name;
    std::vector<SampleRecord> first;
    // One record is enough to learn when the reference starts; an empty reference counts as
    // starting at 0.
    m_reference->Read(m_reference->FirstIndex(), 1, first);
    m_referenceStartMs = first.empty() ? 0 : first.front().timeMs;
    // Charted channels count from 1, so 0 matches none of them and the next Trace asks the new
    // reference instead of reusing the answer for the old one.
    m_checkedChannel = 0;
    m_choice->Clear();
    m_choice->Append(Tr("对齐：开头"));
    for (const Marker& marker : m_markers.All())
        m_choice->Append(MarkerItem(marker));
    m_choice->SetSelection(0);
    ShowParts(true);
    ShowNote(wxEmptyString);
    // The redraw calls Trace, which draws the new reference.
    m_parts.chart.Redraw();
}

void CompareControl::End()
{
    if (!Active())
        return;
    m_reference.reset();
    m_markers.Clear();
    m_parts.layer.Show({});
    ShowParts(false);
    m_parts.chart.Redraw();
}

void CompareControl::ShowParts(bool shown)
{
    m_choice->Show(shown);
    m_note->Show(shown);
    m_snr->Show(shown);
    if (!shown) {
        m_note->SetLabel(wxEmptyString);
        m_snr->SetLabel(wxEmptyString);
    }
    // The choice is taller than the readout's text: the row, and what stands under it, move.
    m_choice->GetParent()->Layout();
}

std::optional<CompareAlignment> CompareControl::Alignment() const
{
    const int chosen = m_choice->GetSelection();
    // Item 0 is the start, and no selection (-1) is treated the same. The markers follow in list
    // order, so item 3 stands for marker 2.
    if (chosen <= 0)
        return CompareAlignment::AtStart(m_parts.viewStartMs(), m_referenceStartMs);
    return CompareAlignment::AtMarker(m_parts.chart.ShownMarkers(), m_markers, static_cast<size_t>(chosen - 1));
}

// Runs at each drawing of the chart, so it has to be cheap when nothing changed: the channel
// search is remembered and ShowNote leaves an unchanged label alone. A missing channel is reported
// before a missing marker, since no alignment could help there.
void CompareControl::Trace(const SampleHistory& history, uint64_t first, uint64_t end, double xAtZero,
                           double xPerSample)
{
    if (!Active())
        return;
    const int channel = m_parts.chartedChannel();
    if (channel != m_checkedChannel) {
        m_checkedChannel = channel;
        m_holdsChannel = HoldsChannel(*m_reference, channel);
    }
    const std::optional<CompareAlignment> alignment = Alignment();
    if (!m_holdsChannel) {
        ShowNote(wxString::Format(Tr("参考中没有通道 %d 的样本"), channel));
    } else if (!alignment) {
        const Marker& chosen = m_markers.All()[static_cast<size_t>(m_choice->GetSelection() - 1)];
        ShowNote(wxString::Format(Tr("当前视图还没有标记“%s”"), wxString::FromUTF8(chosen.text)));
    } else {
        ShowNote(wxEmptyString);
    }
    if (!m_holdsChannel || !alignment) {
        // Clears what an earlier drawing left, which would otherwise stay at its old place and
        // scale.
        m_parts.layer.Show({});
        return;
    }
    // A plot 600 pixels wide asks for 1200 points; one without width still asks for 2.
    const auto points = static_cast<size_t>(std::max(m_parts.plot.GetClientSize().x, 1) * kPointsPerColumn);
    m_parts.layer.Show(TraceReference({history, first, end, xAtZero, xPerSample, points}, *m_reference, *alignment,
                                      channel));
}

void CompareControl::ShowNote(const wxString& problem)
{
    const wxString note = problem.empty() ? wxString::Format(Tr("对比：%s"), m_name)
                                          : wxString::Format(Tr("对比：%s（%s）"), m_name, problem);
    // Without this return each drawing of the chart would set the label and lay the row out again.
    if (m_note->GetLabel() == note)
        return;
    m_note->SetLabel(note);
    m_note->GetContainingSizer()->Layout();
}

std::optional<ReadoutParts> CompareControl::ShowFigures(uint64_t viewFromMs, uint64_t viewToMs)
{
    if (!Active())
        return std::nullopt;
    const std::optional<CompareAlignment> alignment = Alignment();
    // Without an alignment an empty set of samples is measured, so the label shows the readout's
    // form for no data rather than figures from an earlier alignment.
    const SignalStats stats = alignment ? MeasureReference(*m_reference, *alignment, m_parts.chartedChannel(),
                                                           viewFromMs, viewToMs)
                                        : MeasureSignal({});
    const ReadoutParts parts = FormatReadout(stats);
    m_snr->SetLabel(wxS(" | ") + wxString::FromUTF8(parts.snr));
    m_snr->SetForegroundColour(SnrVerdictColour(parts.pass));
    m_snr->Refresh();
    return parts;
}

void CompareControl::OnAlignmentChoice(wxCommandEvent&)
{
    // Only the drawing follows at once; the figures take up the new alignment at the next
    // ShowFigures.
    m_parts.chart.Redraw();
}
