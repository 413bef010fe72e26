#pragma once
// The "标记" button (and the M key): a marker at the session's time now, whose short text the
// operator may type into a small box that opens beside the button while the stream goes on (Enter
// or leaving the box sets it, Esc sets the marker without text). The window's own events are
// marked through Add, the session's start and end here. Each marker goes onto the chart's session
// markers and, while recording, into the file.
#include "debug/SessionObservers.h"
#include "record/MarkerList.h"

#include <wx/event.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class HistoryChart;
class RecordingControl;
class wxButton;
class wxTextCtrl;
class wxWindow;

class MarkerControl : public wxEvtHandler, public SessionObserver {
public:
    struct Parts {
        HistoryChart& chart;
        RecordingControl& recording;
        // The session's time now; none when no session holds the feed (no marker of the operator's
        // then). The window's own events outside a session are marked at the history's last sample.
        std::function<std::optional<uint64_t>()> sessionTime;
    };
    // The button and the box are made children of parent, for the window to place.
    MarkerControl(wxWindow& parent, Parts parts);
    ~MarkerControl() override;

    wxButton* Button() const { return m_button; }
    wxTextCtrl* TextBox() const { return m_textBox; }
    // The operator's marker: taken at the time now, its text asked for; false outside a session.
    bool Begin();
    // The marker being typed is set with the text typed so far.
    void Finish();
    // A marker of the window's own at the time now.
    void Add(const wxString& text);
    void SessionRunning(bool running) override;

private:
    // On the chart and, while recording, into the file.
    void Put(uint64_t timeMs, const std::string& text);
    Marker PutOnChart(uint64_t timeMs, const std::string& text);
    uint64_t TimeNow() const;
    void OnTextKey(wxKeyEvent& event);

    Parts m_parts;
    wxButton* m_button = nullptr;
    wxTextCtrl* m_textBox = nullptr;
    std::optional<uint64_t> m_pendingMs;  // the operator's marker whose text is being typed
};
