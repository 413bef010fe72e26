/*
 * Ties one button to a recorder that is subscribed to the sample feed while a recording runs.
 * Start opens the file, subscribes and starts the count timer; Stop undoes this in reverse and
 * commits the file. A button press, the session's end and the recorder's trouble all end in Stop,
 * on the GUI thread for the last. Whether a recording runs is asked of the recorder itself, so no
 * separate flag can disagree with it.
 */
#include "record/RecordingControl.h"

#include "UiText.h"
#include "debug/SampleFeed.h"

#include <wx/button.h>
#include <wx/filedlg.h>

namespace {

constexpr int kCountIntervalMs = 500;

} // namespace

RecordingControl::RecordingControl(wxWindow& parent, wxButton& button, SampleFeed& feed,
                                   std::function<void(const wxString&, bool)> report,
                                   std::function<bool()> showingError)
    : m_parent(parent)
    , m_button(button)
    , m_feed(feed)
    , m_report(std::move(report))
    , m_showingError(std::move(showingError))
    // Told on the sample feed's or the writer's thread: the GUI thread ends the recording.
    , m_recorder([this] { CallAfter(&RecordingControl::OnRecorderTrouble); })
{
    m_button.SetLabel(Tr("录制"));
    // Stays disabled until SessionRunning(true).
    m_button.Disable();
    m_button.Bind(wxEVT_BUTTON, &RecordingControl::OnButton, this);
    m_countTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &RecordingControl::OnCountTick, this);
}

RecordingControl::~RecordingControl()
{
    // Commits directly rather than through Stop, so neither the status bar callback nor the label
    // is touched during destruction. Unsubscribing comes first, so that no sample arrives while
    // the file is being finished.
    m_countTimer.Stop();
    m_feed.Unsubscribe(m_recorder);
    if (m_recorder.IsOpen())
        m_recorder.Commit();
    m_button.Unbind(wxEVT_BUTTON, &RecordingControl::OnButton, this);
}

void RecordingControl::SessionRunning(bool running)
{
    // Stop comes before the button is disabled, and its report of the saved file is the last word
    // on the status bar.
    if (!running && Recording())
        Stop();
    m_button.Enable(running);
}

bool RecordingControl::Start(const wxString& path)
{
    // Nothing has been changed when Open fails: no subscription, no timer, and the button still
    // offers to record.
    if (!m_recorder.Open(path.utf8_string())) {
        m_report(wxString::Format(Tr("无法创建录制文件：%s"), path), true);
        return false;
    }
    m_path = path;
    // Subscribed only once the file is open, so the first sample delivered has somewhere to go.
    m_feed.Subscribe(m_recorder);
    m_button.SetLabel(Tr("停止录制"));
    ShowCount();
    m_countTimer.Start(kCountIntervalMs);
    return true;
}

bool RecordingControl::Stop()
{
    // Once unsubscribed no sample reaches the recorder, so the count below is the file's.
    m_feed.Unsubscribe(m_recorder);
    m_countTimer.Stop();
    m_button.SetLabel(Tr("录制"));
    // Commit's result decides the message first. A recorder that fell behind may still commit:
    // that is reported as an error, with the rows saved, yet Stop returns true.
    const bool written = m_recorder.Commit();
    const auto rows = static_cast<unsigned long long>(m_recorder.Rows());
    if (!written)
        m_report(wxString::Format(Tr("录制文件写入失败：%s"), m_path), true);
    else if (m_recorder.Problem() == SampleRecorder::Trouble::FellBehind)
        m_report(wxString::Format(Tr("录制文件写入跟不上，录制已停止：%s，已保存 %llu 个样本"), m_path, rows), true);
    else
        m_report(wxString::Format(Tr("录制已保存：%s，%llu 个样本"), m_path, rows), false);
    return written;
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
    wxFileDialog dialog(&m_parent, Tr("录制到文件"), wxEmptyString, wxS("recording.csv"),
                        Tr("CSV 文件 (*.csv)|*.csv"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_OK)
        Start(dialog.GetPath());
}

void RecordingControl::OnCountTick(wxTimerEvent&)
{
    // Skips only this tick; the count returns once the error is gone.
    if (!m_showingError())
        ShowCount();
}

void RecordingControl::ShowCount()
{
    m_report(wxString::Format(Tr("录制中：%s，%llu 个样本"), m_path,
                              static_cast<unsigned long long>(m_recorder.Rows())),
             false);
}
