#include "ui/record/MarkerControl.h"

#include "UiText.h"
#include "ui/record/HistoryChart.h"
#include "ui/record/RecordingControl.h"

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace {

// A label that fits above the chart's lines.
constexpr int kMaxTextLength = 40;

} // namespace

MarkerControl::MarkerControl(wxWindow& parent, Parts parts)
    : m_parts(std::move(parts))
{
    m_button = new wxButton(&parent, wxID_ANY, Tr("标记"));
    m_button->SetToolTip(Tr("在当前时间加一个标记 (M)"));
    m_button->Disable();
    m_textBox = new wxTextCtrl(&parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxTE_PROCESS_ENTER);
    m_textBox->SetMaxLength(kMaxTextLength);
    m_textBox->SetHint(Tr("标记说明，回车确认"));
    m_textBox->SetMinSize(wxSize(m_textBox->GetTextExtent(wxS("MMMMMMMMMMMMMMMMMM")).x, -1));
    m_textBox->Hide();
    m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Begin(); });
    m_textBox->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Finish(); });
    m_textBox->Bind(wxEVT_KEY_DOWN, &MarkerControl::OnTextKey, this);
    m_textBox->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // Leaving the box sets what was typed; told after the focus has gone.
        CallAfter([this] { Finish(); });
    });
}

MarkerControl::~MarkerControl()
{
    m_textBox->Unbind(wxEVT_KEY_DOWN, &MarkerControl::OnTextKey, this);
}

bool MarkerControl::Begin()
{
    const std::optional<uint64_t> now = m_parts.sessionTime();
    if (!now)
        return false;
    // A marker still being typed is set as it is: the new one takes the box.
    Finish();
    m_pendingMs = *now;
    m_textBox->Clear();
    m_textBox->Show();
    m_textBox->GetParent()->Layout();
    m_textBox->SetFocus();
    return true;
}

void MarkerControl::Finish()
{
    if (!m_pendingMs)
        return;
    const uint64_t timeMs = *m_pendingMs;
    m_pendingMs.reset();
    const wxString text = m_textBox->GetValue();
    m_textBox->Hide();
    m_textBox->GetParent()->Layout();
    Put(timeMs, text.utf8_string());
}

void MarkerControl::Add(const wxString& text)
{
    Put(TimeNow(), text.utf8_string());
}

void MarkerControl::SessionRunning(bool running)
{
    // Told before the recording hears of the end: a marker still being typed goes into it.
    Finish();
    m_button->Enable(running);
    // A new session's time starts now, at 0; an ended one's stands at its last sample. A recording
    // that ends with the session does not hold the session's end: its last row is that end.
    if (running)
        Put(0, Tr("开始调试").utf8_string());
    else
        PutOnChart(TimeNow(), Tr("结束调试").utf8_string());
}

void MarkerControl::Put(uint64_t timeMs, const std::string& text)
{
    m_parts.recording.Mark(PutOnChart(timeMs, text));
}

Marker MarkerControl::PutOnChart(uint64_t timeMs, const std::string& text)
{
    const Marker marker = m_parts.chart.SessionMarkers().Add(timeMs, text);
    m_parts.chart.MarkersChanged();
    return marker;
}

uint64_t MarkerControl::TimeNow() const
{
    if (const std::optional<uint64_t> now = m_parts.sessionTime())
        return *now;
    const SampleHistory& history = m_parts.chart.Session();
    std::vector<SampleRecord> last;
    history.ReadTail(1, last);
    return last.empty() ? 0 : last.front().timeMs;
}

void MarkerControl::OnTextKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    m_textBox->Clear();
    Finish();
}
