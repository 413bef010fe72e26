#pragma once
// The one main window: owner of both device links, the channel table, the sample window, the chart
// layers and the worker threads. Its members stay thin; the logic lives in the window-free units.
#include "MainFrameBase.h"
#include "debug/ChannelTableInbox.h"
#include "debug/ChartRepaintGate.h"
#include "debug/ChartSampleInput.h"
#include "debug/FirstFrameWatch.h"
#include "debug/HidSessionLink.h"
#include "debug/KeyTouches.h"
#include "debug/ReconnectWatch.h"
#include "debug/SampleFeed.h"
#include "debug/SampleWindow.h"
#include "debug/SerialSessionLink.h"
#include "debug/SessionObservers.h"
#include "debug/TouchController.h"
#include "device/PortListSource.h"
#include "params/EditHistory.h"
#include "params/HeldEdits.h"
#include "params/LastBoardTable.h"
#include "params/WriteVerify.h"
#include "tuning/SignalReadout.h"
#include "tuning/TuningResults.h"
#include "record/RecordingReader.h"
#include "record/SampleHistory.h"
#include "ui/keys/KeyTileLabels.h"

#include <wx/timer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ChannelSwitchLayer;
class CompareControl;
class HistoryChart;
class KeyPanel;
class MarkerControl;
class RecordingControl;
class ReferenceLayer;
class ScanControl;
class TuningGuideDialog;
class WriteCommandHint;
class ReplayControl;
class mpPolygon;
class PolylineLayer;
class wxButton;
class wxChoice;
class wxMenu;
class wxStaticText;
class wxTextCtrl;
namespace spdlog {
class logger;
}

class MainFrame : public MainFrameBase, private StatusSink {
public:
    static MainFrame* Instance();

    explicit MainFrame(wxWindow* parent);
    ~MainFrame() override;

    // Status bar: the only feedback channel. Callable from any thread; a worker's call is carried
    // out on the GUI thread, in order, without the worker waiting.
    void ReportStatus(wxString text, bool error);
    void ReportSuccess(const wxString& text);

    // The session steps, carried by the chosen link; each reports its own failure. The table is
    // read into the window's channel table (on the serial link it streams in once started).
    bool EnterDebug();
    bool ExitDebug();
    TableRead GetParameter();

    // Chart.
    void SetupChart();
    void RefreshChart();

    // Channel table and rows.
    // Moves the threshold line to the row's value when the row is the charted channel.
    void MoveLineIfCharted(int row);
    void DrawThresholdLine(int32_t value);
    void ShowChannelSettings();
    void SetChannelRowsEnabled(int count, bool enable);
    // One undoable edit of the rows: change sets m_channelCount, m_channelMap and m_threshold (a
    // whole table loaded into the rows, say); the rows then show it, marked where it differs from
    // the board, and the chart's threshold line follows as for a typed edit.
    void EditRowsAsOneStep(const std::function<void()>& change);

    // Sample acquisition.
    bool StartChartThread();
    void StopChartThread();
    void ParseSerialInput(const uint8_t* data, size_t size);
    void AddSamples(const int16_t* samples, size_t count);
    void AppendPoint(const PlotPoint& point, size_t series);
    void UpdateTouchIndicators();

    // Parameters.
    virtual void ExportParameterHeader(wxCommandEvent& event);
    // A parameter header (path as the user gave it) into the rows as edits not yet written; one
    // that is not in the export's layout, or for another channel count, changes nothing (reported).
    bool OpenParameterHeader(const wxString& path);
    // A whole table into the rows, as if typed: the one way a table enters the rows at once.
    void LoadTableIntoRows(const BoardTable& table);
    // "写入并校验": during a session, the table written, read back and compared; the session goes on.
    void WriteAndVerifyTable();

    // Seams for the demo and the tests: a simulated bridge, a given port list. The given ports are
    // listed first, from the first entry; the machine's own ports follow them only when asked.
    enum class MachinePorts { Hidden, Listed };
    void UseHidBackend(std::shared_ptr<HidBackend> backend);
    void ShowPorts(const std::vector<std::string>& portNames, MachinePorts machinePorts = MachinePorts::Hidden);
    // Seam for the tests: the folder the manual is looked for from (the program's own) and what
    // opens it (the desktop's default viewer), which calls failed when no viewer took it.
    using DocumentOpener = std::function<void(const wxString& path, std::function<void()> failed)>;
    void UseManualOpener(std::filesystem::path programFolder, DocumentOpener open);
    // Every sample of a session or a replay, for the demo's measurements.
    SampleFeed& Samples() { return m_sampleFeed; }

    // Recordings: opened from the "文件" menu or the command line (path as the user gave it),
    // refused while a session runs; the chart saved as a PNG picture.
    bool OpenRecording(const wxString& path);
    // The file by its name's bytes, shown under shownName.
    bool OpenRecordingFile(const std::string& fileName, const wxString& shownName);
    bool SaveChartPicture(const wxString& path);
    // Comparison ("文件" → "对比录制…"): a second recording (path as the user gave it), or the session's
    // history as it is now, drawn under the chart's curve as the reference, in place of one before;
    // false when there is none to take. EndCompare takes the reference away.
    bool CompareWithRecording(const wxString& path);
    bool CompareWithHistory();
    void EndCompare();

protected:
    void OnStartDebug(wxCommandEvent& event) override;
    void OnUsbSelected(wxCommandEvent& event) override;
    void OnBridgeChoice(wxCommandEvent& event) override;
    void OnUartSelected(wxCommandEvent& event) override;
    void OnBaudRateEnter(wxCommandEvent& event) override;
    void OnChannelChoice0(wxCommandEvent& event) override;
    void OnThresholdText0(wxCommandEvent& event) override;
    void OnThresholdEnter0(wxCommandEvent& event) override;
    void OnChannelChoice1(wxCommandEvent& event) override;
    void OnThresholdText1(wxCommandEvent& event) override;
    void OnThresholdEnter1(wxCommandEvent& event) override;
    void OnChannelChoice2(wxCommandEvent& event) override;
    void OnThresholdText2(wxCommandEvent& event) override;
    void OnThresholdEnter2(wxCommandEvent& event) override;
    void OnChannelChoice3(wxCommandEvent& event) override;
    void OnThresholdText3(wxCommandEvent& event) override;
    void OnThresholdEnter3(wxCommandEvent& event) override;
    void OnChannelChoice4(wxCommandEvent& event) override;
    void OnThresholdText4(wxCommandEvent& event) override;
    void OnThresholdEnter4(wxCommandEvent& event) override;
    void OnChannelChoice5(wxCommandEvent& event) override;
    void OnThresholdText5(wxCommandEvent& event) override;
    void OnThresholdEnter5(wxCommandEvent& event) override;
    void OnChannelChoice6(wxCommandEvent& event) override;
    void OnThresholdText6(wxCommandEvent& event) override;
    void OnThresholdEnter6(wxCommandEvent& event) override;
    void OnChannelChoice7(wxCommandEvent& event) override;
    void OnThresholdText7(wxCommandEvent& event) override;
    void OnThresholdEnter7(wxCommandEvent& event) override;
    void OnChannelChoice8(wxCommandEvent& event) override;
    void OnThresholdText8(wxCommandEvent& event) override;
    void OnThresholdEnter8(wxCommandEvent& event) override;
    void OnChannelChoice9(wxCommandEvent& event) override;
    void OnThresholdText9(wxCommandEvent& event) override;
    void OnThresholdEnter9(wxCommandEvent& event) override;
    void OnApplyParameters(wxCommandEvent& event) override;
    void OnExportParameters(wxCommandEvent& event) override;
    void OnDebugChannelSelected(wxCommandEvent& event) override;
    void OnDebugChannelText(wxCommandEvent& event) override;
    void OnDebugChannelEnter(wxCommandEvent& event) override;
    void OnLevelSliderChanged(wxScrollEvent& event) override;
    void OnAutoThreshold(wxCommandEvent& event) override;
    void OnUserManual(wxCommandEvent& event) override;
    void OnAbout(wxCommandEvent& event) override;

private:
    friend struct MainFrameProbe; // GUI tests look at the state

    // Start-up steps.
    void ApplyRunTimeCaptions();
    void DisableChannelControls();
    void FillPortChoice();
    void CreateRunLog();
    void FitDisplay();
    // The minimum and opening size for this work area of the display (in screen coordinates).
    void FitWorkArea(const wxRect& workArea);

    // The port and bridge choices, read again when opened and when a session starts; each keeps the
    // entry chosen before while it is still there.
    void RefreshPortChoice();
    std::string ChosenPortDevice() const;
    // The bridge, port and baud rate shown, handed to the links before a session or an apply.
    void HandChoicesToLinks();
    void OnPortChoiceDropDown(wxCommandEvent& event);
    void OnDeviceListTick(wxTimerEvent& event);
    void RefreshBridgeChoice();
    void HandChosenBridgeToLink();
    void OnBridgeChoiceDropDown(wxCommandEvent& event);
    // Chooses the port or bridge of this name (a returning device) in its list and for its link.
    void ChooseDeviceByName(const std::string& device);

    // One body for the ten rows.
    void OnChannelChoice(int row);
    void OnThresholdText(int row);
    void OnThresholdEnter(int row);
    void ShowChannelMapping(int row);
    void ShowChannelThreshold(int row);
    // Red (orange on the last row) for a value out of range, else the colour given.
    void ColourThresholdBox(int row, const wxColour& inRangeColour);

    // The 编辑 menu: undo and redo of the rows' edits, and the rows back to the board's table.
    TableRows Rows() const;
    void AppendEditMenu();
    void OnUndoEdit(wxCommandEvent& event);
    void OnRedoEdit(wxCommandEvent& event);
    void OnRevertToBoard(wxCommandEvent& event);
    // The rows take these values back (an undo, a redo) and show them.
    void PutRows(const TableRows& rows);
    // The rows went from before to after: shown, marked, and the threshold line moved.
    void ShowEditedRows(const TableRows& before, const TableRows& after);
    // The board read or took these rows: they are no longer unapplied.
    void NoteTableWritten(const TableRows& written);
    // The marks of the values that differ from the board's, and the title's "*".
    void AddUnappliedMarks();
    void ShowUnappliedEdits();

    // Shortcuts: the 调试 menu (start/stop, pause, channel steps) and the keys of the chart.
    void AppendSessionMenu();
    void OnChartKey(wxKeyEvent& event);
    // Charts the channel step rows away (wrapping), as a pick in the channel selector would.
    void StepChartedChannel(int step);

    // The one place where the selected link is chosen.
    SessionLink& ChosenLink();

    // The window's channel table as the links carry it, and back.
    BoardTable WindowTable() const;
    void TakeTable(const BoardTable& table);

    // The "工具" menu, made on first use and placed before the help menu.
    wxMenu& ToolsMenu();

    // Waiting for a lost link's device to return (when "断线自动重连" is on), then starting again.
    void AddReconnectMenuItem();
    void OnAutoReconnectMenu(wxCommandEvent& event);
    // The device of the session just started, or nothing when none runs.
    void RememberSessionDevice();
    // The one place that decides what a lost link becomes: true when it is waited for; false when
    // the session is to end as it always has.
    bool WaitForLostDevice();
    // The stop button during a wait: true when there was a wait to give up.
    bool EndReconnectWait();
    // The one place that starts the session again, through the ordinary start.
    void OnReconnectTick(wxTimerEvent& event);
    void ShowWaitingForDevice();
    // The board's values for the rows marked sent have just entered the table: held edits take
    // their place, and the status says so.
    void TakeBoardTable(const std::array<bool, kChannelTableSize>& sent);
    void TakeBoardTable(int count); // the first count rows
    // The board's channel count arrived: held edits of channels beyond it are given up, and said so.
    void TakeBoardCount(int count);

    // Session steps. A session started again after its link was lost and found goes on: its time,
    // history, pause and recording run on.
    enum class SessionStart { Fresh, AfterLostLink };
    void StartSession(SessionStart start);
    void StopSession();
    // What every end of a session does to the workers, whatever ended it.
    void EndSession();
    void EndSessionOnClose();
    void ShowSessionControls(bool running);
    void ShowSessionEnded(const wxString& message, bool error);
    void ShowSessionIdle();
    // The chosen link went mid-session (pulled, hung up, or its board stopped answering).
    void OnLinkLost();
    void OnSerialQuietTimeOver(wxTimerEvent& event);
    void SerialFrameHeard();
    // Hands a session worker's work to the GUI thread; dropped if that session has ended by then.
    template <typename Work>
    void CallAfterInSession(Work work)
    {
        const uint32_t session = m_sessionGeneration;
        CallAfter([this, session, work] {
            if (session == m_sessionGeneration)
                work();
        });
    }
    // Tuning by measurement: the guide's menu item and dialog, the readout under the chart.
    void AppendTuningGuideItem();
    void OnTuningGuide(wxCommandEvent& event);
    // The guide open beside this window, if any.
    TuningGuideDialog* OpenTuningGuide();
    // The session's end is the guide's: it measures no more.
    void EndTuningGuideSession();
    void CloseTuningGuide();
    void UpdateSignalReadout();
    // The key panel: built under the chart, shown each chart tick; a tile's click charts its channel.
    void SetupKeyPanel();
    void UpdateKeyPanel();
    void ChartChannel(int channel);
    // "1 TK0" for each channel shown, as the tiles and the scan's bars are labelled.
    const std::vector<wxString>& KeyLabels();
    // The charted channel's row in the channel settings is marked (its button's caption in bold).
    void MarkChartedRow();
    // The selector's item of a row: its channel and the key it reads, "1 (TK0)".
    wxString SelectorItem(int row) const;
    // Renames the selector's item of the row after its mapping changed, keeping the selection.
    void ShowSelectorItem(int row);
    // The scan of every key: its button, menu item and bar view.
    void SetupScan();

    // A pick of the item already chosen must reach OnDebugChannelSelected too.
    void OnDebugChannelDropDown(wxCommandEvent& event);
    void OnDebugChannelCloseUp(wxCommandEvent& event);

    // Chart thread pacing: one tick carried out on the GUI thread, merged when ticks pile up.
    void ChartThread();
    void ChartTick();
    void ApplyTableFromWire();
    void PaintStatusBar(const wxColour& colour);
    void EndSuccessHighlight();
    ChartView CurrentChartView() const;
    // History, pause, recording and replay: built once, then told when a session starts or ends.
    void SetupHistory();
    void AppendFileMenu();
    void OnOpenRecordingMenu(wxCommandEvent& event);
    // A running session, or one waiting for its link: no recording is opened beside it.
    bool SessionHoldsFeed() const;
    void OnSaveChartMenu(wxCommandEvent& event);
    // The drift summary ("工具" → "漂移…") of the open recording or the session's history.
    void AppendDriftItem();
    void OnDriftMenu(wxCommandEvent& event);
    // What the summary is taken from: a running session's history, else an open recording, else
    // the last session's history; null when there is nothing to summarise.
    const SampleHistory* DriftSource() const;
    // The board's channels, or as many as a loaded recording names: the indicators' and timeline's rows.
    int ShownChannels() const;
    // Reads a recording on a worker, its progress shown under this title when it takes long.
    RecordingLoad LoadRecordingFile(const std::string& fileName, const wxString& shownName, const wxString& title);
    // Comparison: its items on the "文件" menu and its parts beside the readout, made with the history.
    void SetupCompare();
    void OnCompareRecordingMenu(wxCommandEvent& event);
    // The time the chart's view starts at: a recording's first sample's, a session's 0.
    uint64_t ViewStartMs() const;
    // The reference's figures over the readout's window (the history's last 250 samples); none
    // while no comparison runs.
    std::optional<ReadoutParts> ReferenceFigures();
    // Markers: the button, the replay's position bar and their keys, made with the history.
    void SetupMarkers();
    void OnMarkerKeys(wxKeyEvent& event);
    // Marks one of the window's own events at the session's time now (after a session, at the end
    // of its history).
    void AddMarker(const wxString& text);
    // The export's work once a path is chosen (kept apart from the modal dialog): ".h" added to a
    // name without an extension, the question before that name's file is replaced, the write.
    void ExportToChosenPath(const wxString& chosen);
    void WriteParameterHeader(const wxString& path);
    void AppendOpenHeaderItem();
    void OnOpenHeaderMenu(wxCommandEvent& event);
    // What the bar says of each write the board confirms (apply, write and verify).
    void ShowWriteTaken(bool last);
    void AppendWriteVerifyItem();
    void OnWriteVerifyMenu(wxCommandEvent& event);
    void ReadBackAfterWrite(const BoardTable& written);
    // The table a streaming board sends after a write and verify, compared once it is whole.
    void TakeStreamedReadBack(const ChannelTableInbox::Pending& pending);
    void ShowVerifyResult(const WriteVerifyResult& result, const BoardTable& written);
    void ShowWriteVerifyFailed();

    // StatusSink face: the failures of the board and the links are worded by the window's own table.
    void ReportFailure(const CommandFailure& failure) override;
    // What the serial link hands over from the reader thread.
    void OnChannelSettings(const ChannelSettingsFrame& frame);
    void OnChannelCount(const ChannelCountFrame& frame);
    void OnStreamedChannel(int32_t channel);

    std::array<wxButton*, kChannelRows> m_chanButtons{};
    std::array<wxChoice*, kChannelRows> m_chanChoices{};
    std::array<wxTextCtrl*, kChannelRows> m_levelTexts{};

    // Channel table (GUI thread; frames from the serial reader reach it through m_tableInbox).
    ChannelValues m_channelMap{};
    ChannelValues m_threshold{};
    std::atomic<int32_t> m_currentChannel{1};
    int8_t m_channelCount = 0;
    bool m_thresholdEditsLive = false;

    int16_t m_shownThreshold = 0;
    uint32_t m_statusTicks = 250;
    uint32_t m_indicatorDelayTicks = 0;
    bool m_useUsbLink = true;

    // Every sample of a session enters here; the chart input (touch mask, spike filter, batches of
    // five) is its first consumer.
    SampleFeed m_sampleFeed;
    ChartSampleInput m_chartInput;
    // The measure shown under the chart, from the same records.
    SignalReadout m_signalReadout;
    // Every key's touch state and presses, from the same records, and the panel that shows them.
    KeyTouches m_keyTouches;
    KeyPanel* m_keyPanel = nullptr;
    KeyTileLabels m_keyLabels;
    // The channel whose row MarkChartedRow set in bold last; 0 before it ran.
    int32_t m_markedChannel = 0;
    // What the tuning guide's runs measured, kept for its next run.
    TuningResults m_tuningResults;
    // Sample window with its plot vectors and maximum, under its own lock.
    SampleWindow m_sampleWindow;
    std::vector<double> m_tickXs;
    std::vector<double> m_tickYs;

    // Chart layers, owned by m_mathPlot.
    PolylineLayer* m_sampleLayer = nullptr;
    mpPolygon* m_maxLayer = nullptr;
    mpPolygon* m_thresholdLayer = nullptr;
    ChannelSwitchLayer* m_switchLayer = nullptr;
    int16_t lastDrawnThreshold = -1;
    int16_t lastDrawnMax = 0;
    int8_t lineUpdateTicks = 0;
    ChartRepaintGate m_chartRepaint;
    // The history behind the chart (pause, zoom, cursor, timeline), the record button and replay.
    // The features that hear of a session's start and end.
    SessionObservers m_sessionObservers;
    std::unique_ptr<HistoryChart> m_historyChart;
    std::unique_ptr<RecordingControl> m_recordingControl;
    std::unique_ptr<ReplayControl> m_replayControl;
    std::unique_ptr<ScanControl> m_scanControl;
    std::unique_ptr<MarkerControl> m_markerControl;
    std::unique_ptr<CompareControl> m_compareControl;
    ReferenceLayer* m_referenceLayer = nullptr;  // owned by m_mathPlot

    // Session state: a session runs on the chosen link.
    bool m_sessionActive = false;
    // Counts the ends of sessions: what a stopped session's workers queued carries an old count.
    std::atomic<uint32_t> m_sessionGeneration{0};
    FirstFrameWatch m_firstFrame;
    wxTimer m_serialQuietTimer;
    ReconnectWatch m_reconnect;
    wxTimer m_reconnectTimer;
    HeldEdits m_heldEdits;
    EditHistory m_editHistory;
    LastBoardTable m_lastBoardTable;
    // While above zero, a change of a threshold box is part of a larger step, not a typed one.
    int m_rowsEditDepth = 0;
    std::array<wxStaticText*, kChannelRows> m_unappliedMarks{};
    // A write and verify on a streaming board waits for the table here (GUI thread).
    std::unique_ptr<StreamedReadBack> m_streamedReadBack;
    std::unique_ptr<WriteCommandHint> m_writeCommandHint;
    wxMenu* m_menuTools = nullptr;
    // While set, failures are not shown: a start tried during a wait fails quietly.
    bool m_statusHeld = false;
    int m_debugChannelBeforePopup = wxNOT_FOUND;

    // Links and workers.
    PortListSource m_portSource;
    wxTimer m_deviceListTimer;
    SerialSessionLink m_serialLink;
    ChannelTableInbox m_tableInbox;
    std::thread m_chartThread;
    std::mutex m_chartThreadLock; // the two sample producers may both try to start it
    std::atomic<bool> chartStopRequested{false};
    std::atomic<bool> m_tickPending{false};
    std::atomic<bool> m_closing{false};
    HidSessionLink m_hidLink;

    // The Help item's manual.
    std::filesystem::path m_programFolder;
    DocumentOpener m_openDocument;
};

// The run log, shared by the process; empty when the working folder cannot be written.
extern std::shared_ptr<spdlog::logger> m_logger;
