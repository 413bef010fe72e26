/*
 * Runs the guided measurement as a modeless dialog driven by a 50 ms timer. Measure subscribes
 * m_inbox to the feed, starts m_guide and swaps the step panel in. Each timer tick then goes
 * through Advance, which hands the waiting samples to the guide, lets it act on the time and
 * redraws the step. When the guide finishes, ShowResults merges its outcomes into the host's
 * results, swaps the result panel in and calls EndGuide. The running timer doubles as the
 * "measuring" state, so stopping it and ending a measure belong together.
 */
#include "ui/tuning/TuningGuideDialog.h"

#include "UiText.h"
#include "tuning/GuidePlacement.h"
#include "ui/tuning/TuningResultPanel.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

// Often enough for the progress bar and the live value to move smoothly.
constexpr int kAdvanceMs = 50;
// The guide's progress is multiplied by this, so 0.25 puts the gauge at 250.
constexpr int kGaugeRange = 1000;
const wxColour kWarningColour(202, 81, 0);

// Chooses the one sentence that tells the operator what to do now. A wrong key outranks the step's
// own prompt, and an ended guide gives an empty string, which ShowStep does not mark on the chart.
wxString PromptFor(const TuningGuide& guide)
{
    const int channel = guide.Channel();
    if (const std::optional<int> pressed = guide.WrongKey())
        return wxString::Format(Tr("按下的是通道%d，请按通道%d"), *pressed, channel);
    switch (guide.Step()) {
    case GuideStep::Idle:
        return Tr("请松开所有按键");
    case GuideStep::WaitPress:
    case GuideStep::RecordPress:
        return wxString::Format(Tr("请按住 通道%d 对应的按键"), channel);
    case GuideStep::Release:
        return wxString::Format(Tr("请松开 通道%d 对应的按键"), channel);
    case GuideStep::Finished:
    case GuideStep::Cancelled:
        break;
    }
    return wxString();
}

} // namespace

const char TuningGuideDialog::kWindowName[] = "tuningGuide";

// m_guide reads m_host, not host, because host has been moved from by then; this relies on m_host
// being declared before m_guide in the class. The result panel keeps a reference to m_host, so the
// member must stay in place while the panel is in use.
TuningGuideDialog::TuningGuideDialog(wxWindow* parent, SampleFeed& feed, TuningGuideHost host)
    : wxDialog(parent, wxID_ANY, Tr("调参向导"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, kWindowName)
    , m_feed(feed)
    , m_host(std::move(host))
    , m_guide(m_host.channelCount, m_host.selectChannel)
    , m_timer(this)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_stepPanel = BuildStepPanel();
    sizer->Add(m_stepPanel, 1, wxALL | wxEXPAND, 10);
    m_resultPanel = new TuningResultPanel(this, m_host, [this](int channel) { Remeasure(channel); });
    // Hidden before the dialog is fitted, because a sizer gives hidden windows no room: the first
    // size counts the step panel alone.
    m_resultPanel->Hide();
    sizer->Add(m_resultPanel, 1, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);

    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Advance(TuningGuide::Clock::now()); });
    Bind(wxEVT_CLOSE_WINDOW, &TuningGuideDialog::OnClose, this);
}

// Covers a dialog destroyed without passing through OnClose: the feed must not keep an inbox that
// dies with this object.
TuningGuideDialog::~TuningGuideDialog()
{
    m_timer.Stop();
    if (m_subscribed)
        m_feed.Unsubscribe(m_inbox);
}

wxPanel* TuningGuideDialog::BuildStepPanel()
{
    auto* panel = new wxPanel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_channelText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    column->Add(m_channelText, 0, wxBOTTOM, 6);
    m_promptText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    m_promptText->SetFont(m_promptText->GetFont().Scaled(1.5f).Bold());
    // Measure calls Fit before ShowStep fills in the prompt, so the width is reserved here instead
    // of being taken from the text; -1 leaves the height to the font.
    m_promptText->SetMinSize(wxSize(460, -1));
    column->Add(m_promptText, 0, wxBOTTOM | wxEXPAND, 10);
    m_progress = new wxGauge(panel, wxID_ANY, kGaugeRange);
    column->Add(m_progress, 0, wxBOTTOM | wxEXPAND, 8);
    m_valueText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    column->Add(m_valueText, 0, wxBOTTOM, 4);
    m_crosstalkText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    m_crosstalkText->SetForegroundColour(kWarningColour);
    column->Add(m_crosstalkText, 0, wxBOTTOM, 4);
    m_touchText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    m_touchText->SetForegroundColour(kWarningColour);
    column->Add(m_touchText, 0, wxBOTTOM, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_skipButton = new wxButton(panel, wxID_ANY, Tr("跳过"));
    m_cancelButton = new wxButton(panel, wxID_ANY, Tr("取消"));
    buttons->AddStretchSpacer();
    buttons->Add(m_skipButton, 0, wxRIGHT, 8);
    buttons->Add(m_cancelButton);
    column->Add(buttons, 0, wxEXPAND);
    m_skipButton->Bind(wxEVT_BUTTON, &TuningGuideDialog::OnSkip, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &TuningGuideDialog::OnCancel, this);
    panel->SetSizer(column);
    return panel;
}

void TuningGuideDialog::Begin()
{
    Measure(std::nullopt);
}

void TuningGuideDialog::Remeasure(int channel)
{
    Measure(std::vector<int>{channel});
}

void TuningGuideDialog::Measure(const std::optional<std::vector<int>>& channels)
{
    // A second start during a measure would subscribe the inbox twice, and after the session there
    // is nothing left to measure.
    if (m_sessionOver || Measuring())
        return;
    // The main window stays as it is while the keys are measured; the demo's key panel does not.
    GetParent()->Disable();
    // Records left from an earlier measure belong to none of this one's steps.
    m_inbox.Take();
    m_feed.Subscribe(m_inbox);
    m_subscribed = true;
    const auto now = TuningGuide::Clock::now();
    if (channels)
        m_guide.Start(now, *channels);
    else
        m_guide.Start(now);
    // The panels are swapped and the dialog fitted before PlaceBesideChart, which works from the
    // dialog's current size.
    m_resultPanel->Hide();
    m_stepPanel->Show();
    Layout();
    Fit();
    PlaceBesideChart();
    ShowStep(now);
    // A guide can be finished as soon as it has started; the timer is then never run and the table
    // comes up directly.
    if (m_guide.Step() == GuideStep::Finished)
        ShowResults();
    else
        m_timer.Start(kAdvanceMs);
}

bool TuningGuideDialog::Measuring() const
{
    return m_timer.IsRunning();
}

void TuningGuideDialog::PlaceBesideChart()
{
    // A hidden main window has no place on the screen to be beside.
    if (!GetParent()->IsShownOnScreen())
        return;
    const wxRect chart = m_host.chartScreenRect();
    // A main window that lies on no display gives wxNOT_FOUND; display 0 is used then.
    const int display = wxDisplay::GetFromWindow(GetParent());
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize size = GetSize();
    // The leading :: is needed: inside the class the plain name finds this method, not the free
    // function from GuidePlacement.h.
    const ScreenRect placed = ::PlaceBesideChart({chart.x, chart.y, chart.width, chart.height}, size.x, size.y,
                                                 {area.x, area.y, area.width, area.height});
    Move(placed.x, placed.y);
}

void TuningGuideDialog::Advance(TuningGuide::Clock::time_point now)
{
    // A call that comes after the end must not merge the outcomes or show the table a second time.
    const GuideStep before = m_guide.Step();
    if (before == GuideStep::Finished || before == GuideStep::Cancelled)
        return;
    for (const SampleRecord& record : m_inbox.Take())
        m_guide.OnSample(record, now);
    // Ticks after the samples are handed over, so that a step is judged with the records that were
    // already waiting.
    m_guide.Tick(now);
    ShowStep(now);
    if (m_guide.Step() == GuideStep::Finished)
        ShowResults();
}

void TuningGuideDialog::ShowStep(TuningGuide::Clock::time_point now)
{
    const int channel = m_guide.Channel();
    m_channelText->SetLabel(wxString::Format(Tr("通道 %d / %d"), channel, m_guide.ChannelCount()));
    const wxString prompt = PromptFor(m_guide);
    m_promptText->SetLabel(prompt);
    // Each new step is marked once, by what it asks of the operator; a wrong key is no new step.
    if (!prompt.empty() && !m_guide.WrongKey() && prompt != m_markedPrompt) {
        // A wrong key leaves m_markedPrompt alone. When the step's own prompt comes back it equals
        // the stored one and is not marked twice.
        m_markedPrompt = prompt;
        m_host.mark(wxString::Format(Tr("向导：%s"), prompt));
    }
    m_progress->SetValue(static_cast<int>(m_guide.Progress(now) * kGaugeRange));
    const auto value = m_guide.LiveValue();
    m_valueText->SetLabel(Tr("当前值 ") + (value ? wxString::Format("%d", *value) : wxString("-")));
    m_crosstalkText->SetLabel(CrosstalkText(m_guide.Crosstalk()));
    const bool touched = m_guide.Step() == GuideStep::Idle && m_guide.IdleRestarts() > 0;
    m_touchText->SetLabel(touched ? Tr("检测到触摸，空闲记录重新开始：请松开所有按键") : wxString());
}

// Merges before the panel is filled, because the panel reads the host's results and not the
// guide's outcomes. Also used after a cancel, when it shows what was measured up to then.
void TuningGuideDialog::ShowResults()
{
    m_timer.Stop();
    m_host.results->Merge(m_guide.Outcomes());
    m_resultPanel->ShowResults(m_guide.Settings());
    m_stepPanel->Hide();
    m_resultPanel->Show();
    Layout();
    Fit();
    PlaceBesideChart();
    // The table is what the operator works with now: the main window may be used again.
    EndGuide();
}

void TuningGuideDialog::EndWithSession()
{
    // Set first, so that Measure refuses any later request; a table already on screen stays and
    // just loses its remeasure button.
    m_sessionOver = true;
    m_resultPanel->EndOfSession();
    if (!Measuring())
        return;
    m_guide.Cancel();
    ShowResults();
}

void TuningGuideDialog::OnSkip(wxCommandEvent&)
{
    const auto now = TuningGuide::Clock::now();
    m_guide.Skip(now);
    ShowStep(now);
    // Advance returns at once for a finished guide, so if the skip ended the last step the table
    // has to be brought up here.
    if (m_guide.Step() == GuideStep::Finished)
        ShowResults();
}

void TuningGuideDialog::OnCancel(wxCommandEvent&)
{
    // Goes through the close event, so this button and the window's own close box both end in
    // OnClose.
    Close();
}

void TuningGuideDialog::OnClose(wxCloseEvent&)
{
    // The channels measured before the operator gave up are kept for the next run.
    if (Measuring()) {
        // Needed just while measuring: after a finished run ShowResults has already merged the
        // outcomes.
        m_guide.Cancel();
        m_host.results->Merge(m_guide.Outcomes());
    }
    EndGuide();
    Destroy();
}

void TuningGuideDialog::EndGuide()
{
    m_timer.Stop();
    // The flag lets EndGuide run twice, as it does when the operator closes the dialog after the
    // table was shown.
    if (m_subscribed) {
        m_feed.Unsubscribe(m_inbox);
        m_subscribed = false;
    }
    GetParent()->Enable();
}
