// The window's wiring of the sample history, the pause button, recording, replay and the "文件"
// menu; the work is done by the history chart, the recording and replay controls and the reader.
#include "MainFrame.h"

#include "ChannelSwitchLayer.h"
#include "ChartWindow.h"
#include "FileChooser.h"
#include "PolylineLayer.h"
#include "StatusColours.h"
#include "UiText.h"
#include "ui/record/ChartPicture.h"
#include "ui/record/HistoryChart.h"
#include "ui/record/RecordingControl.h"
#include "ui/record/RecordingErrorText.h"
#include "ui/record/RecordingLoadWait.h"
#include "record/RecordingLoadTask.h"
#include "record/RecordingReader.h"
#include "ui/record/ReplayControl.h"
#include "ui/scan/ScanControl.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <string>

void MainFrame::SetupHistory()
{
    HistoryChart::Parts parts{m_mathPlot,      {m_sampleLayer, m_maxLayer, m_thresholdLayer, m_switchLayer},
                              m_thresholdLayer, m_buttonPause, m_buttonFitAll, m_staticTextCursor, m_panelTimeline};
    m_historyChart = std::make_unique<HistoryChart>(
        parts, [this] { return ShownChannels(); }, [this] { return static_cast<int>(m_currentChannel); });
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
        m_scanControl->FollowReplay();
    };
    hooks.ended = [this] { ReportStatus(Tr("录制回放结束"), false); };
    m_replayControl = std::make_unique<ReplayControl>(*m_buttonPlay, *m_choiceReplaySpeed, *m_buttonPlay->GetParent(),
                                                      std::move(hooks));
    // A replay gives way to a session before the history starts again; the markers of a session's
    // end, and one still being typed, go to its recording before the recording ends.
    m_sessionObservers.Add(*m_replayControl);
    m_sessionObservers.Add(*m_historyChart);
    SetupMarkers();
    m_sessionObservers.Add(*m_recordingControl);
    AppendFileMenu();
    SetupCompare();
    AppendDriftItem();
}

void MainFrame::AppendFileMenu()
{
    auto* menu = new wxMenu;
    const wxMenuItem* open = menu->Append(wxID_OPEN, Tr("打开录制…") + "\tCtrl+O");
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
    const wxString path = ChooseFileToOpen(this, {FileKind::Recordings, Tr("打开录制"), Tr("CSV 文件 (*.csv)|*.csv"), wxString()});
    if (!path.empty())
        OpenRecording(path);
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
    RecordingLoad load = LoadRecordingFile(fileName, shownName, Tr("打开录制"));
    if (load.error != RecordingError::None) {
        ReportStatus(RecordingErrorText(shownName, load), true);
        return false;
    }
    const auto samples = static_cast<unsigned long long>(load.records->EndIndex() - load.records->FirstIndex());
    m_replayControl->Load(std::move(load.records), std::move(load.markers));
    std::vector<SampleRecord> first;
    m_replayControl->Recording()->Read(0, 1, first);
    m_currentChannel = first.front().channel;
    m_historyChart->ShowRecording(*m_replayControl->Recording(), m_replayControl->Markers());
    ReportStatus(wxString::Format(Tr("已打开录制：%s，%llu 个样本"), shownName, samples), false);
    return true;
}

RecordingLoad MainFrame::LoadRecordingFile(const std::string& fileName, const wxString& shownName,
                                           const wxString& title)
{
    // The reader works on its own thread; the window stays responsive and shows the progress of a
    // big file, which can be cancelled.
    RecordingLoadTask task(
        [fileName](const RecordingReader::Progress& progress) { return RecordingReader(progress).Read(fileName); });
    return WaitForRecordingLoad(task, this, title, shownName);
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
    const wxString path =
        ChooseFileToSave(this, {FileKind::Pictures, Tr("保存图表"), Tr("PNG 图片 (*.png)|*.png"), wxS("chart.png")});
    if (!path.empty())
        SaveChartPicture(path);
}

bool MainFrame::SaveChartPicture(const wxString& path)
{
    ChartTitleFacts facts;
    facts.channel = m_currentChannel;
    if (m_currentChannel >= 1 && m_currentChannel <= kChannelTableSize)
        facts.mapping = m_channelMap[m_currentChannel - 1];
    facts.threshold = static_cast<int>(m_thresholdLayer->GetMinY());
    m_historyChart->ShownSeconds(facts.firstSeconds, facts.lastSeconds);
    if (m_replayControl->Recording() != nullptr)
        facts.link = Tr("录制回放");
    else
        facts.link = wxString::FromUTF8(ChosenLink().Description());
    facts.when = wxDateTime::Now();
    const bool saved = SaveChartPng(*m_mathPlot, ChartTitle(facts), path.utf8_string());
    if (saved)
        ReportStatus(wxString::Format(Tr("图表已保存：%s"), path), false);
    else
        ReportStatus(wxString::Format(Tr("图表无法保存：%s"), path), true);
    return saved;
}
