/*
 * Shows the collected measurements as a table and acts on them. FillTable copies the host's
 * results into m_channels and writes one row for each entry, so a row's index is also its index in
 * m_channels; choosing, adopting and saving all work from that copy. Adopting changes the
 * thresholds through the host and fills the table again, while remeasuring is passed back to the
 * dialog through a callback. The settings and date are captured in ShowResults and go into any
 * report saved later.
 */
#include "ui/tuning/TuningResultPanel.h"

#include "FileChooser.h"
#include "SavePath.h"
#include "UiText.h"
#include "params/ParameterHeader.h"
#include "tuning/MeasureText.h"
#include "tuning/TuningReport.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

namespace {

// The values are column indices and must keep the order of the headings in the constructor.
// FillTable also loops from kChannel to kCrosstalk, so a new column belongs between those two or
// has to move the loop's end.
enum Column { kChannel, kMapping, kBaseline, kNoise, kDelta, kSnr, kResult, kCurrent, kSuggested, kCrosstalk };

wxString Utf8(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

// A channel that was not measured shows why. For a measured one the verdict is optional, and "-"
// stands for no verdict, which is different from a failed one.
wxString ResultText(const ChannelOutcome& outcome)
{
    switch (outcome.kind) {
    case OutcomeKind::Skipped:
        return Tr("已跳过");
    case OutcomeKind::NoPress:
        return Tr("未按下");
    case OutcomeKind::NoSignal:
        return Tr("无数据");
    case OutcomeKind::Measured:
        break;
    }
    if (!outcome.stats.pass)
        return "-";
    return *outcome.stats.pass ? Tr("通过") : Tr("未通过");
}

wxString SuggestionText(const SignalStats& stats)
{
    wxString text = Utf8(MeasureText(stats.suggestedThreshold));
    // A suggestion without room to the idle band or to the touch level is shown, and marked.
    if (stats.suggestionCrowded.value_or(false))
        text += " " + Tr("(余量不足)");
    return text;
}

// Asks for a measured channel, a positive verdict and a suggestion that exists. AdoptSuggestions
// relies on the last one when it dereferences the suggested threshold.
bool Adoptable(const TunedChannel& tuned)
{
    const ChannelOutcome& outcome = tuned.outcome;
    return outcome.kind == OutcomeKind::Measured && outcome.stats.pass.value_or(false) &&
           outcome.stats.suggestedThreshold.has_value();
}

} // namespace

// Repeats the whole phrase for each channel, with ", " between them. An empty list gives an empty
// string, which leaves the cell or the dialog's warning line blank.
wxString CrosstalkText(const std::vector<int>& channels)
{
    wxString text;
    for (int channel : channels) {
        if (!text.empty())
            text += ", ";
        text += wxString::Format(Tr("串扰: 通道%d"), channel);
    }
    return text;
}

// The host is kept by reference and read on each fill, adoption and save, so it has to outlive the
// panel's use.
TuningResultPanel::TuningResultPanel(wxWindow* parent, const TuningGuideHost& host,
                                     std::function<void(int channel)> remeasure)
    : wxPanel(parent), m_host(host), m_remeasure(std::move(remeasure))
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_table = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(900, 250), wxLC_REPORT | wxLC_SINGLE_SEL);
    const wxString headings[] = {Tr("通道"), Tr("映射"),     Tr("基线"),     Tr("噪声"),     Tr("信号"),
                                 "SNR",      Tr("结果"),     Tr("当前阈值"), Tr("建议阈值"), Tr("串扰")};
    for (const wxString& heading : headings)
        m_table->AppendColumn(heading, wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    column->Add(m_table, 1, wxBOTTOM | wxEXPAND, 8);
    m_sessionNote = new wxStaticText(this, wxID_ANY, wxEmptyString);
    column->Add(m_sessionNote, 0, wxBOTTOM, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_remeasureButton = new wxButton(this, wxID_ANY, Tr("重新测量"));
    buttons->Add(m_remeasureButton, 0, wxRIGHT, 8);
    m_adoptButton = new wxButton(this, wxID_ANY, Tr("采用建议阈值"));
    m_saveButton = new wxButton(this, wxID_ANY, Tr("保存报告…"));
    m_closeButton = new wxButton(this, wxID_ANY, Tr("关闭"));
    buttons->Add(m_adoptButton, 0, wxRIGHT, 8);
    buttons->Add(m_saveButton);
    buttons->AddStretchSpacer();
    buttons->Add(m_closeButton);
    column->Add(buttons, 0, wxEXPAND);
    SetSizer(column);

    m_remeasureButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemeasureChosen(); });
    m_table->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { EnableRemeasure(); });
    // Losing the selection needs its own handler; without it the button would stay enabled with no
    // row chosen.
    m_table->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { EnableRemeasure(); });
    m_adoptButton->Bind(wxEVT_BUTTON, &TuningResultPanel::OnAdopt, this);
    m_saveButton->Bind(wxEVT_BUTTON, &TuningResultPanel::OnSave, this);
    // The parent is the dialog, so this runs its close handler, which also frees the main window.
    m_closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GetParent()->Close(); });
}

void TuningResultPanel::ShowResults(const SignalSettings& settings)
{
    m_settings = settings;
    // Taken when the results appear, not when the report is saved, so a report saved later still
    // carries this time. Adopting refills the table without changing it.
    m_date = wxDateTime::Now().FormatISOCombined(' ');
    FillTable();
}

void TuningResultPanel::EndOfSession()
{
    m_sessionOver = true;
    m_sessionNote->SetLabel(Tr("会话已结束，不能再测量。"));
    EnableRemeasure();
    Layout();
}

void TuningResultPanel::FillTable()
{
    m_channels = m_host.results->Channels(m_host.channelCount);
    // This also drops the selection, which is why EnableRemeasure is called again at the end.
    m_table->DeleteAllItems();
    for (size_t i = 0; i < m_channels.size(); ++i) {
        const ChannelOutcome& outcome = m_channels[i].outcome;
        const SignalStats& stats = outcome.stats;
        const ReportChannelRow row = m_host.channelRow(outcome.channel);
        const long item = m_table->InsertItem(static_cast<long>(i), wxString::Format("%d", outcome.channel));
        m_table->SetItem(item, kMapping, wxString::Format("TK%d", row.mapping));
        m_table->SetItem(item, kBaseline, Utf8(MeasureText(stats.baseline)));
        m_table->SetItem(item, kNoise, Utf8(MeasureText(stats.noisePp)));
        m_table->SetItem(item, kDelta, Utf8(MeasureText(stats.delta)));
        m_table->SetItem(item, kSnr, Utf8(RatioText(stats.snr)));
        m_table->SetItem(item, kResult, ResultText(outcome));
        m_table->SetItem(item, kCurrent, wxString::Format("%d", row.threshold));
        m_table->SetItem(item, kSuggested, SuggestionText(stats));
        m_table->SetItem(item, kCrosstalk, CrosstalkText(outcome.crosstalk));
        // A missing verdict counts as passed here and as not passed in Adoptable, so such a row is
        // neither coloured nor adopted.
        if (outcome.kind == OutcomeKind::Measured && !stats.pass.value_or(true))
            m_table->SetItemTextColour(item, wxColour(230, 23, 66));
    }
    for (int column = kChannel; column <= kCrosstalk; ++column)
        m_table->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
    m_adoptButton->Enable(std::any_of(m_channels.begin(), m_channels.end(), Adoptable));
    EnableRemeasure();
}

// Returns 0 for "none", which cannot clash with a channel because channels are numbered from 1.
// The upper bound keeps a row index from reaching past m_channels.
int TuningResultPanel::ChosenChannel() const
{
    const long row = m_table->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || static_cast<size_t>(row) >= m_channels.size())
        return 0;
    return m_channels[static_cast<size_t>(row)].outcome.channel;
}

void TuningResultPanel::EnableRemeasure()
{
    m_remeasureButton->Enable(!m_sessionOver && ChosenChannel() != 0);
}

void TuningResultPanel::RemeasureChosen()
{
    const int channel = ChosenChannel();
    // Checks the conditions again instead of relying on the button's state.
    if (!m_sessionOver && channel != 0)
        m_remeasure(channel);
}

void TuningResultPanel::AdoptSuggestions()
{
    std::vector<TuningGuideHost::Adopted> adopted;
    for (const TunedChannel& tuned : m_channels) {
        if (!Adoptable(tuned))
            continue;
        const int channel = tuned.outcome.channel;
        // The old threshold has to be noted before adoptThresholds overwrites the row. With 50 in
        // the row and 72 suggested, 50 is noted and 72 is queued.
        m_host.results->NoteAdoption(channel, m_host.channelRow(channel).threshold);
        adopted.push_back({channel, *tuned.outcome.stats.suggestedThreshold});
    }
    // Passed on in one call, so that the operator can undo the whole adoption as one edit.
    m_host.adoptThresholds(adopted);
    FillTable();
}

void TuningResultPanel::OnAdopt(wxCommandEvent&)
{
    AdoptSuggestions();
}

bool TuningResultPanel::SaveReport(const wxString& chosen)
{
    wxString path;
    // Without a usable path nothing is written and no message is shown.
    if (!CompleteSavePath(this, chosen, "csv", path))
        return false;
    std::vector<ChannelOutcome> outcomes;
    std::vector<ReportChannelRow> rows;
    for (const TunedChannel& tuned : m_channels) {
        outcomes.push_back(tuned.outcome);
        ReportChannelRow row = m_host.channelRow(tuned.outcome.channel);
        // A channel with no noted adoption reports its current threshold as the earlier one, so
        // both values agree. After 50 was replaced by 72, the report gets 50 here and 72 as the
        // threshold.
        row.thresholdBefore = tuned.thresholdBefore.value_or(row.threshold);
        rows.push_back(row);
    }
    const ReportContext context{m_host.link, m_date.utf8_string(), m_settings};
    // outcomes and rows are filled in the same loop, so the same index means the same channel in
    // both.
    if (!WriteFileAtomically(path.utf8_string(), BuildTuningReport(context, outcomes, rows))) {
        m_host.report(Tr(">> 报告保存失败！"), true);
        return false;
    }
    m_host.report(Tr(">> 报告已保存。"), false);
    return true;
}

void TuningResultPanel::OnSave(wxCommandEvent&)
{
    const wxString path = ChooseFileToSave(this, {FileKind::Reports, Tr("保存报告"), Tr("CSV 文件 (*.csv)|*.csv"),
                                                  DatedFileName("tuning-report", "csv")});
    // An empty path means the file dialog was cancelled.
    if (!path.empty())
        SaveReport(path);
}
