/*
 * Ties the record button, the sample feed and the recorder together on the GUI thread. Start opens
 * the file and then subscribes the recorder to the feed; the button, the session's end and trouble
 * in the recorder all lead to Finish, which unsubscribes it, commits the file and words the
 * outcome for the status bar. Whether a recording runs is read from the recorder's own open state,
 * so there is no second flag to keep in step.
 */
#include "ui/record/RecordingControl.h"

#include "ButtonCaptions.h"
#include "FileChooser.h"
#include "UiText.h"
#include "debug/SampleFeed.h"

#include <wx/button.h>

namespace {

constexpr int kCountIntervalMs = 500;

} // namespace

RecordingControl::RecordingControl(wxWindow& parent, wxButton& button, SampleFeed& feed,
                                   std::function<void(const wxString&, bool)> report,
                                   std::function<wxString()> standingError)
    : m_parent(parent)
    , m_button(button)
    , m_feed(feed)
    , m_report(std::move(report))
    , m_standingError(std::move(standingError))
    // Told on the sample feed's or the writer's thread: the GUI thread ends the recording.
    , m_recorder([this] { CallAfter(&RecordingControl::OnRecorderTrouble); })
{
    SetButtonCaptions(m_button, {Tr("录制"), Tr("停止录制")});
    m_button.Disable();
    m_button.Bind(wxEVT_BUTTON, &RecordingControl::OnButton, this);
    m_countTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &RecordingControl::OnCountTick, this);
}

RecordingControl::~RecordingControl()
{
    m_countTimer.Stop();
    // The recorder leaves the feed before the commit, so no sample is handed to it while the file
    // is being closed.
    m_feed.Unsubscribe(m_recorder);
    if (m_recorder.IsOpen())
        m_recorder.Commit();
    m_button.Unbind(wxEVT_BUTTON, &RecordingControl::OnButton, this);
}

void RecordingControl::SessionRunning(bool running)
{
    // The standing error is fetched here so that Finish can put it in front of its own message;
    // Stop passes an empty one.
    if (!running && Recording())
        Finish(m_standingError());
    m_button.Enable(running);
}

bool RecordingControl::Start(const wxString& path)
{
    // Opened before anything else changes: on failure the feed, the button and the timer stay as
    // they were.
    if (!m_recorder.Open(path.utf8_string())) {
        m_report(wxString::Format(Tr("无法创建录制文件：%s"), path), true);
        return false;
    }
    m_path = path;
    m_feed.Subscribe(m_recorder);
    m_button.SetLabel(Tr("停止录制"));
    // Shown once by hand, since the timer's first tick comes only after a full interval.
    ShowCount();
    m_countTimer.Start(kCountIntervalMs);
    return true;
}

bool RecordingControl::Finish(const wxString& standingError)
{
    // Once unsubscribed no sample reaches the recorder, so the count below is the file's.
    m_feed.Unsubscribe(m_recorder);
    m_countTimer.Stop();
    m_button.SetLabel(Tr("录制"));
    const bool written = m_recorder.Commit();
    // The cast gives %llu exactly the type it takes, whatever integer type Rows returns on the
    // platform.
    const auto rows = static_cast<unsigned long long>(m_recorder.Rows());
    wxString text;
    bool error = true;
    if (!written)
        text = wxString::Format(Tr("录制文件写入失败：%s"), m_path);
    else if (m_recorder.Problem() == SampleRecorder::Trouble::WriteFailed)
        text = wxString::Format(Tr("录制文件写入失败，录制已停止：%s，已保存 %llu 个样本"), m_path, rows);
    else if (m_recorder.Problem() == SampleRecorder::Trouble::FellBehind)
        text = wxString::Format(Tr("录制文件写入跟不上，录制已停止：%s，已保存 %llu 个样本"), m_path, rows);
    else {
        text = wxString::Format(Tr("录制已保存：%s，%llu 个样本"), m_path, rows);
        error = false;
    }
    // What ended the session is what the operator must see first; where the rows went follows.
    if (!standingError.empty())
        m_report(standingError + wxS(" ") + text, true);
    else
        m_report(text, error);
    return written;
}

void RecordingControl::Mark(const Marker& marker)
{
    // A marker set while no recording is open is dropped here, so callers need not ask first.
    if (Recording())
        m_recorder.WriteMarker(marker);
}

void RecordingControl::OnRecorderTrouble()
{
    // The recording may have ended in between.
    if (Recording())
        Stop();
}

void RecordingControl::OnButton(wxCommandEvent&)
{
    if (Recording()) {
        Stop();
        return;
    }
    const wxString path = ChooseFileToSave(&m_parent, {FileKind::Recordings, Tr("录制到文件"),
                                                       Tr("CSV 文件 (*.csv)|*.csv"), DatedFileName("recording", "csv")});
    if (!path.empty())
        Start(path);
}

void RecordingControl::OnCountTick(wxTimerEvent&)
{
    // While an error stands on the bar the tick shows nothing, but the timer runs on, so the count
    // comes back by itself once the error is gone.
    if (m_standingError().empty())
        ShowCount();
}

void RecordingControl::ShowCount()
{
    m_report(wxString::Format(Tr("录制中：%s，%llu 个样本"), m_path,
                              static_cast<unsigned long long>(m_recorder.Rows())),
             false);
}
