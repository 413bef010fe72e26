// The window's wiring of the sample history, the pause button, recording, replay and the "文件"
// menu; the work is done by the history chart, the recording and replay controls and the reader.
#include "MainFrame.h"

#include "ChartLibrary.h"
#include "StatusColours.h"
#include "UiText.h"
#include "ui/record/ChartPicture.h"
#include "ui/record/HistoryChart.h"
#include "ui/record/RecordingControl.h"
#include "ui/record/RecordingErrorText.h"
#include "record/RecordingLoadTask.h"
#include "record/RecordingReader.h"
#include "ui/record/ReplayControl.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>

namespace {

// A load that takes longer than this shows its progress.
constexpr long kProgressDelayMs = 200;
constexpr int kProgressRange = 1000;

} // namespace

void MainFrame::SetupHistory()
{
    HistoryChart::Parts parts{m_mathPlot, {m_sampleLayer, m_maxLayer, m_thresholdLayer}, m_thresholdLayer,
                              m_buttonPause, m_staticTextCursor, m_panelTimeline};
    m_historyChart = std::make_unique<HistoryChart>(parts, [this] { return ShownChannels(); });
    m_sampleFeed.Subscribe(m_historyChart->Session());
    const auto standingError = [this] {
        return m_statusBar->GetBackgroundColour() == kErrorColour ? m_statusBar->GetStatusText(0) : wxString();
    };
    m_recordingControl = std::make_unique<RecordingControl>(
        *this, *m_buttonRecord, m_sampleFeed, [this](const wxString& text, bool error) { ReportStatus(text, error); },
        standingError);
    ReplayControl::Hooks hooks;
    hooks.deliver = [this](const SampleRecord& record) {
        m_currentChannel = record.channel;
        m_sampleFeed.Publish(record);
    };
    hooks.starting = [this] {
        m_historyChart->FollowFeed();
        m_indicatorDelayTicks = 0;
    };
    hooks.ended = [this] { ReportStatus(Tr("录制回放结束"), false); };
    m_replayControl = std::make_unique<ReplayControl>(*m_buttonPlay, *m_choiceReplaySpeed, std::move(hooks));
    // A replay gives way to a session before the history starts again; the session's samples go to
    // the recorder until its end.
    m_sessionObservers.Add(*m_replayControl);
    m_sessionObservers.Add(*m_historyChart);
    m_sessionObservers.Add(*m_recordingControl);
    AppendFileMenu();
}

void MainFrame::AppendFileMenu()
{
    auto* menu = new wxMenu;
    const wxMenuItem* open = menu->Append(wxID_OPEN, Tr("打开录制…"));
    const wxMenuItem* save = menu->Append(wxID_ANY, Tr("保存图表…"));
    m_menuBar->Insert(0, menu, Tr("文件"));
    Bind(wxEVT_MENU, &MainFrame::OnOpenRecordingMenu, this, open->GetId());
    Bind(wxEVT_MENU, &MainFrame::OnSaveChartMenu, this, save->GetId());
}

void MainFrame::OnOpenRecordingMenu(wxCommandEvent&)
{
    if (SessionHoldsFeed()) {
        ReportStatus(Tr("调试进行中，结束调试后才能打开录制"), true);
        return;
    }
    wxFileDialog dialog(this, Tr("打开录制"), wxEmptyString, wxEmptyString, Tr("CSV 文件 (*.csv)|*.csv"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        OpenRecording(dialog.GetPath());
}

bool MainFrame::SessionHoldsFeed() const
{
    // A session waiting for its lost link goes on into its recording and history once it is back:
    // a replay in between would run into both.
    return m_sessionActive || m_reconnect.Waiting();
}

bool MainFrame::OpenRecording(const wxString& path)
{
    return OpenRecordingFile(path.utf8_string(), path);
}

bool MainFrame::OpenRecordingFile(const std::string& fileName, const wxString& shownName)
{
    if (SessionHoldsFeed()) {
        ReportStatus(Tr("调试进行中，结束调试后才能打开录制"), true);
        return false;
    }
    // The reader works on its own thread; the window stays responsive and shows the progress of a
    // big file, which can be cancelled.
    RecordingLoadTask task(
        [fileName](const RecordingReader::Progress& progress) { return RecordingReader(progress).Read(fileName); });
    std::unique_ptr<wxProgressDialog> progress;
    const wxLongLong started = wxGetLocalTimeMillis();
    while (!task.Finished()) {
        if (!progress && wxGetLocalTimeMillis() - started > kProgressDelayMs)
            progress = std::make_unique<wxProgressDialog>(Tr("打开录制"), shownName, kProgressRange, this,
                                                          wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        if (progress && !progress->Update(static_cast<int>(kProgressRange * task.Share())))
            task.Cancel();
        wxMilliSleep(20);
    }
    progress.reset();
    RecordingLoad load = task.Take();
    if (load.error != RecordingError::None) {
        ReportStatus(RecordingErrorText(shownName, load), true);
        return false;
    }
    const auto samples = static_cast<unsigned long long>(load.records->EndIndex() - load.records->FirstIndex());
    m_replayControl->Load(std::move(load.records));
    std::vector<SampleRecord> first;
    m_replayControl->Recording()->Read(0, 1, first);
    m_currentChannel = first.front().channel;
    m_historyChart->ShowRecording(*m_replayControl->Recording());
    ReportStatus(wxString::Format(Tr("已打开录制：%s，%llu 个样本"), shownName, samples), false);
    return true;
}

int MainFrame::ShownChannels() const
{
    // A recording shows the channels it names, without changing the table's count (the export's).
    if (m_replayControl && m_replayControl->Recording())
        return std::max<int>(m_channelCount, m_replayControl->Channels());
    return m_channelCount;
}

void MainFrame::OnSaveChartMenu(wxCommandEvent&)
{
    wxFileDialog dialog(this, Tr("保存图表"), wxEmptyString, wxS("chart.png"), Tr("PNG 图片 (*.png)|*.png"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_OK)
        SaveChartPicture(dialog.GetPath());
}

bool MainFrame::SaveChartPicture(const wxString& path)
{
    const bool saved = SaveChartPng(*m_mathPlot, path.utf8_string());
    if (saved)
        ReportStatus(wxString::Format(Tr("图表已保存：%s"), path), false);
    else
        ReportStatus(wxString::Format(Tr("图表无法保存：%s"), path), true);
    return saved;
}
