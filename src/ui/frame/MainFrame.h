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
#include "params/HeldEdits.h"
#include "tuning/SignalReadout.h"
#include "tuning/TuningResults.h"
#include "record/SampleHistory.h"

#include <wx/timer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HistoryChart;
class KeyPanel;
class RecordingControl;
class TuningGuideDialog;
class ReplayControl;
class mpPolygon;
class wxButton;
class wxChoice;
class wxMenu;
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

    // Sample acquisition.
    bool StartChartThread();
    void StopChartThread();
    void ParseSerialInput(const uint8_t* data, size_t size);
    void AddSamples(const int16_t* samples, size_t count);
    void AppendPoint(const PlotPoint& point, size_t series);
    void UpdateTouchIndicators();

    // Parameters.
    virtual void ExportParameterHeader(wxCommandEvent& event);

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
    // The board's channels, or as many as a loaded recording names: the indicators' and timeline's rows.
    int ShownChannels() const;
    // The export's work once a path is chosen (kept apart from the modal dialog): ".h" added to a
    // name without an extension, the question before that name's file is replaced, the write.
    void ExportToChosenPath(const wxString& chosen);
    void WriteParameterHeader(const wxString& path);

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
    // What the tuning guide's runs measured, kept for its next run.
    TuningResults m_tuningResults;
    // Sample window with its plot vectors and maximum, under its own lock.
    SampleWindow m_sampleWindow;
    std::vector<double> m_tickXs;
    std::vector<double> m_tickYs;

    // Chart layers, owned by m_mathPlot.
    mpPolygon* m_sampleLayer = nullptr;
    mpPolygon* m_maxLayer = nullptr;
    mpPolygon* m_thresholdLayer = nullptr;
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

    // Session state: a session runs on the chosen link.
    bool m_sessionActive = false;
    // Counts the ends of sessions: what a stopped session's workers queued carries an old count.
    std::atomic<uint32_t> m_sessionGeneration{0};
    FirstFrameWatch m_firstFrame;
    wxTimer m_serialQuietTimer;
    ReconnectWatch m_reconnect;
    wxTimer m_reconnectTimer;
    HeldEdits m_heldEdits;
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
