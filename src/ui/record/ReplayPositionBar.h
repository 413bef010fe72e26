#pragma once
// The replay's place under the chart: a slider over the whole recording, the time in seconds (typed
// and Enter to go there) out of the recording's length, and the jumps to the previous and next
// marker. It shows the place it is given and says where the operator wants to go.
#include <wx/panel.h>

#include <cstdint>
#include <functional>

class wxSlider;
class wxStaticText;
class wxTextCtrl;

class ReplayPositionBar : public wxPanel {
public:
    struct Actions {
        std::function<void(uint64_t timeMs)> seek;  // a time of the recording
        std::function<void(int direction)> jump;    // -1 the previous marker, +1 the next
    };
    ReplayPositionBar(wxWindow* parent, Actions actions);

    // The times of the recording's first and last records.
    void SetSpan(uint64_t startMs, uint64_t endMs);
    // The replay's place; the time field keeps what the operator is typing into it.
    void ShowTime(uint64_t timeMs);
    // The slider's place for timeMs, 0 to kSteps.
    int SliderAt(uint64_t timeMs) const;

    static constexpr int kSteps = 1000;
    wxSlider* Slider() const { return m_slider; }
    wxTextCtrl* TimeField() const { return m_timeField; }

private:
    void Put(uint64_t timeMs);
    void OnSlider(wxCommandEvent& event);
    void OnTimeEntered(wxCommandEvent& event);

    Actions m_actions;
    wxSlider* m_slider = nullptr;
    wxTextCtrl* m_timeField = nullptr;
    wxStaticText* m_length = nullptr;
    uint64_t m_startMs = 0;
    uint64_t m_endMs = 0;
    uint64_t m_shownMs = 0;
};
