/*
 * Maps a time in a recording to a slider step and a seconds text, and maps operator input back to
 * a time. SetSpan sets the range both directions use, and ShowTime then moves the display through
 * Put. The slider and text handlers only call the seek action, so the stored place changes when
 * the owner answers with ShowTime or SetSpan.
 */
#include "ui/record/ReplayPositionBar.h"

#include "UiText.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace {

wxString Seconds(uint64_t timeMs)
{
    return wxString::Format(wxS("%.1f"), static_cast<double>(timeMs) / 1000.0);
}

} // namespace

ReplayPositionBar::ReplayPositionBar(wxWindow* parent, Actions actions)
    : wxPanel(parent, wxID_ANY)
    , m_actions(std::move(actions))
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* previous = new wxButton(this, wxID_ANY, Tr("上一标记"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    previous->SetToolTip(Tr("跳到上一个标记 ([)"));
    row->Add(previous, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    m_slider = new wxSlider(this, wxID_ANY, 0, 0, kSteps);
    m_slider->SetToolTip(Tr("回放位置"));
    row->Add(m_slider, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    auto* next = new wxButton(this, wxID_ANY, Tr("下一标记"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    next->SetToolTip(Tr("跳到下一个标记 (])"));
    row->Add(next, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 8);
    m_timeField = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_timeField->SetToolTip(Tr("输入时间（秒）后按回车跳转"));
    m_timeField->SetMinSize(wxSize(GetTextExtent(wxS("000000.0")).x + 12, -1));
    row->Add(m_timeField, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    m_length = new wxStaticText(this, wxID_ANY, wxEmptyString);
    row->Add(m_length, 0, wxALIGN_CENTER_VERTICAL);
    SetSizer(row);

    previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_actions.jump(-1); });
    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_actions.jump(+1); });
    m_slider->Bind(wxEVT_SLIDER, &ReplayPositionBar::OnSlider, this);
    m_timeField->Bind(wxEVT_TEXT_ENTER, &ReplayPositionBar::OnTimeEntered, this);
}

void ReplayPositionBar::SetSpan(uint64_t startMs, uint64_t endMs)
{
    m_startMs = startMs;
    m_endMs = std::max(startMs, endMs);
    m_length->SetLabel(wxString::Format(Tr("/ %s 秒"), Seconds(m_endMs)));
    // Calls Put rather than ShowTime, whose tenth-of-a-second filter could skip the update and
    // leave the slider placed for the former span.
    Put(startMs);
    Layout();
}

int ReplayPositionBar::SliderAt(uint64_t timeMs) const
{
    // An empty span, also the state before SetSpan, would divide by zero below.
    if (m_endMs == m_startMs)
        return 0;
    // Clamping before the subtraction keeps the unsigned difference from wrapping for a time
    // before the start. With a span of 2000 to 12000, 4500 gives 2500 / 10000 = 0.25, step 250.
    const double share = static_cast<double>(std::clamp(timeMs, m_startMs, m_endMs) - m_startMs) /
                         static_cast<double>(m_endMs - m_startMs);
    return static_cast<int>(std::lround(share * kSteps));
}

void ReplayPositionBar::ShowTime(uint64_t timeMs)
{
    // A tenth of a second is what the field shows: finer changes repaint nothing.
    if (timeMs / 100 != m_shownMs / 100)
        Put(timeMs);
}

void ReplayPositionBar::Put(uint64_t timeMs)
{
    m_shownMs = timeMs;
    // SetValue and ChangeValue send no events, so showing a place never triggers a seek.
    m_slider->SetValue(SliderAt(timeMs));
    if (!m_timeField->HasFocus())
        m_timeField->ChangeValue(Seconds(timeMs));
}

void ReplayPositionBar::OnSlider(wxCommandEvent&)
{
    // The inverse of SliderAt: step 250 of a span from 2000 to 12000 seeks 2000 + 2500 = 4500.
    const double share = static_cast<double>(m_slider->GetValue()) / kSteps;
    m_actions.seek(m_startMs + static_cast<uint64_t>(std::llround(share * static_cast<double>(m_endMs - m_startMs))));
}

void ReplayPositionBar::OnTimeEntered(wxCommandEvent&)
{
    double seconds = 0;
    // ToCDouble expects a decimal point whatever the locale, and fails on text that is not wholly
    // a number.
    if (m_timeField->GetValue().ToCDouble(&seconds) && std::isfinite(seconds) && seconds >= 0) {
        // "12.5" seeks 12500. The cap keeps huge input inside what llround can return; the span is
        // not applied here.
        m_actions.seek(static_cast<uint64_t>(std::llround(std::min(seconds * 1000.0, 1e15))));
    }
    // The field shows the place the replay went to, or kept for what was not a time.
    m_timeField->ChangeValue(Seconds(m_shownMs));
}
