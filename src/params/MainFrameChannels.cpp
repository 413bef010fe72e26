// The ten channel rows: mapping choice, threshold box with its live range check and clamp on Enter,
// and the chart's threshold line that follows each edit.
#include "MainFrame.h"
#include "ui/record/HistoryChart.h"

#include "ChartAxes.h"
#include "ChartWindow.h"
#include "LineLabels.h"
#include "StatusColours.h"
#include "UiText.h"
#include "params/ThresholdText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

const wxColour kOutOfRangeColour(230, 23, 66);
const wxColour kOutOfRangeLastRowColour(202, 81, 0);

int32_t ReadBox(const wxTextCtrl* box)
{
    return ReadThresholdText(box->GetValue().ToStdWstring()).value_or(kUnreadableThreshold);
}

} // namespace

void MainFrame::OnChannelChoice0(wxCommandEvent&) { OnChannelChoice(0); }
void MainFrame::OnChannelChoice1(wxCommandEvent&) { OnChannelChoice(1); }
void MainFrame::OnChannelChoice2(wxCommandEvent&) { OnChannelChoice(2); }
void MainFrame::OnChannelChoice3(wxCommandEvent&) { OnChannelChoice(3); }
void MainFrame::OnChannelChoice4(wxCommandEvent&) { OnChannelChoice(4); }
void MainFrame::OnChannelChoice5(wxCommandEvent&) { OnChannelChoice(5); }
void MainFrame::OnChannelChoice6(wxCommandEvent&) { OnChannelChoice(6); }
void MainFrame::OnChannelChoice7(wxCommandEvent&) { OnChannelChoice(7); }
void MainFrame::OnChannelChoice8(wxCommandEvent&) { OnChannelChoice(8); }
void MainFrame::OnChannelChoice9(wxCommandEvent&) { OnChannelChoice(9); }
void MainFrame::OnThresholdText0(wxCommandEvent&) { OnThresholdText(0); }
void MainFrame::OnThresholdText1(wxCommandEvent&) { OnThresholdText(1); }
void MainFrame::OnThresholdText2(wxCommandEvent&) { OnThresholdText(2); }
void MainFrame::OnThresholdText3(wxCommandEvent&) { OnThresholdText(3); }
void MainFrame::OnThresholdText4(wxCommandEvent&) { OnThresholdText(4); }
void MainFrame::OnThresholdText5(wxCommandEvent&) { OnThresholdText(5); }
void MainFrame::OnThresholdText6(wxCommandEvent&) { OnThresholdText(6); }
void MainFrame::OnThresholdText7(wxCommandEvent&) { OnThresholdText(7); }
void MainFrame::OnThresholdText8(wxCommandEvent&) { OnThresholdText(8); }
void MainFrame::OnThresholdText9(wxCommandEvent&) { OnThresholdText(9); }
void MainFrame::OnThresholdEnter0(wxCommandEvent&) { OnThresholdEnter(0); }
void MainFrame::OnThresholdEnter1(wxCommandEvent&) { OnThresholdEnter(1); }
void MainFrame::OnThresholdEnter2(wxCommandEvent&) { OnThresholdEnter(2); }
void MainFrame::OnThresholdEnter3(wxCommandEvent&) { OnThresholdEnter(3); }
void MainFrame::OnThresholdEnter4(wxCommandEvent&) { OnThresholdEnter(4); }
void MainFrame::OnThresholdEnter5(wxCommandEvent&) { OnThresholdEnter(5); }
void MainFrame::OnThresholdEnter6(wxCommandEvent&) { OnThresholdEnter(6); }
void MainFrame::OnThresholdEnter7(wxCommandEvent&) { OnThresholdEnter(7); }
void MainFrame::OnThresholdEnter8(wxCommandEvent&) { OnThresholdEnter(8); }
void MainFrame::OnThresholdEnter9(wxCommandEvent&) { OnThresholdEnter(9); }

void MainFrame::OnChannelChoice(int row)
{
    const TableRows before = Rows();
    m_channelMap[row] = m_chanChoices[row]->GetSelection();
    m_editHistory.Record(before, Rows());
    ShowUnappliedEdits();
    ShowSelectorItem(row);
}

void MainFrame::ShowSelectorItem(int row)
{
    if (row >= static_cast<int>(m_comboBoxDebugChan->GetCount()))
        return;
    const int selection = m_comboBoxDebugChan->GetSelection();
    m_comboBoxDebugChan->SetString(row, SelectorItem(row));
    m_comboBoxDebugChan->SetSelection(selection);
}

void MainFrame::OnThresholdText(int row)
{
    // Only the start-up captions, set before the chart exists, are not edits.
    if (!m_thresholdEditsLive)
        return;
    const TableRows before = Rows();
    m_threshold[row] = ReadBox(m_levelTexts[row]);
    // Typing into one box is one step; a box filled as part of a larger step belongs to that one.
    if (m_rowsEditDepth == 0)
        m_editHistory.Record(before, Rows(), row);
    // The box's colour: out of range, or not yet written, or neither.
    ColourThresholdBox(row, *wxBLACK);
    ShowUnappliedEdits();
    MoveLineIfCharted(row);
}

void MainFrame::OnThresholdEnter(int row)
{
    wxTextCtrl* box = m_levelTexts[row];
    int32_t value = ReadBox(box);
    if (value < kMinThreshold) {
        value = kMinThreshold;
        box->SetValue(wxString::Format("%d", value));
    } else if (value > kMaxThreshold) {
        value = kMaxThreshold;
        box->SetValue(wxString::Format("%d", value));
    }
    m_threshold[row] = value;
    MoveLineIfCharted(row);
    // Typing into this box again is a step of its own.
    m_editHistory.Seal();
}

void MainFrame::ColourThresholdBox(int row, const wxColour& inRangeColour)
{
    // What the box shows, in range or not, decides its colour.
    wxTextCtrl* box = m_levelTexts[row];
    const int32_t value = ReadBox(box);
    const bool inRange = value >= kMinThreshold && value <= kMaxThreshold;
    const wxColour& outOfRange = row == kChannelRows - 1 ? kOutOfRangeLastRowColour : kOutOfRangeColour;
    const wxColour& colour = inRange ? inRangeColour : outOfRange;
    if (box->GetForegroundColour() == colour)
        return;
    box->SetForegroundColour(colour);
    box->Refresh();
}

void MainFrame::MoveLineIfCharted(int row)
{
    // The line belongs to the charted channel: another row's edit, a settings frame for it or an
    // adopted value leaves the line where it is.
    if (row == m_currentChannel - 1)
        DrawThresholdLine(m_threshold[row]);
}

void MainFrame::DrawThresholdLine(int32_t value)
{
    m_sampleWindow.CopyPlot(0, m_tickXs, m_tickYs);
    if (m_tickXs.size() < 2)
        return;
    const std::vector<double> xs{m_tickXs.front(), m_tickXs.back()};
    const std::vector<double> ys{static_cast<double>(value), static_cast<double>(value)};
    m_thresholdLayer->setPoints(xs, ys, false);
    m_thresholdLayer->SetName(ThresholdLineLabel(value));
    FitChartToTicks(*m_mathPlot);
    if (m_historyChart)
        m_historyChart->ThresholdMoved();
}

void MainFrame::ShowChannelMapping(int row)
{
    // A mapping the choice cannot show (above 9 from the target) leaves it without a selection.
    const int32_t mapping = m_channelMap[row];
    const bool shown = mapping >= 0 && mapping < static_cast<int32_t>(m_chanChoices[row]->GetCount());
    m_chanChoices[row]->SetSelection(shown ? mapping : wxNOT_FOUND);
}

void MainFrame::ShowChannelThreshold(int row)
{
    m_levelTexts[row]->SetValue(wxString::Format("%d", m_threshold[row]));
}

void MainFrame::ShowChannelSettings()
{
    const int count = std::clamp<int>(m_channelCount, 0, kChannelRows);
    for (int i = 0; i < count; ++i)
        ShowChannelMapping(i);
    for (int i = 0; i < count; ++i)
        ShowChannelThreshold(i);
    m_comboBoxDebugChan->Clear();
    for (int row = 0; row < count; ++row)
        m_comboBoxDebugChan->Append(SelectorItem(row));
    if (m_currentChannel == 0)
        m_currentChannel = 1;
    const int32_t selection = m_currentChannel - 1;
    m_comboBoxDebugChan->SetSelection(selection < count ? selection : wxNOT_FOUND);
}

void MainFrame::SetChannelRowsEnabled(int count, bool enable)
{
    count = std::clamp(count, 0, kChannelRows);
    // Enabled rows follow the board's count: a board that came back with fewer channels leaves the
    // rows it no longer has.
    for (int i = enable ? count : kChannelRows; i < kChannelRows; ++i) {
        m_chanButtons[i]->SetBackgroundColour(kChannelDisabledColour);
        m_chanChoices[i]->Enable(false);
        m_levelTexts[i]->Enable(false);
    }
    for (int i = 0; i < count; ++i) {
        if (enable) {
            m_chanButtons[i]->SetBackgroundColour(kChannelUsableColour);
            m_chanButtons[i]->SetForegroundColour(kChannelUsableTextColour);
        } else {
            m_chanButtons[i]->SetBackgroundColour(kChannelDisabledColour);
        }
        m_chanChoices[i]->Enable(enable);
        m_levelTexts[i]->Enable(enable);
    }
    m_comboBoxDebugChan->Enable(enable);
    const int selection = m_comboBoxDebugChan->GetSelection();
    if (enable && selection + 1 <= count)
        m_buttonDebugChan->SetBackgroundColour(kChannelUsableColour);
    else if (!enable)
        m_buttonDebugChan->SetBackgroundColour(kChannelDisabledColour);
}
