#pragma once
// Helpers shared by the GUI tests: pumping the event loop while waiting for a condition, and a look
// at the window's private state.
#include "MainFrame.h"
#include "ui/keys/KeyPanel.h"
#include "ui/record/CompareControl.h"
#include "ui/record/HistoryChart.h"
#include "ui/record/MarkerControl.h"
#include "ui/record/RecordingControl.h"
#include "ui/record/ReferenceLayer.h"
#include "ui/record/ReplayControl.h"
#include "ui/record/TouchTimelinePanel.h"
#include "ui/scan/ScanBarView.h"
#include "ui/scan/ScanControl.h"
#include "ChannelSwitchLayer.h"
#include "ChartWindow.h"
#include "PolylineLayer.h"

#include <gtest/gtest.h>

#include <mathplot.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <functional>
#include <thread>

// Runs pending events until the condition holds or the time is up; returns the condition. The time
// only ends a wait for something that must happen, so it is generous: a loaded machine is slow.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        wxTheApp->ProcessPendingEvents();
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop != nullptr)
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        else
            wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Menus added to the window go before the help menu, which stays last.
inline size_t HelpMenuIndex(const wxMenuBar& bar)
{
    return bar.GetMenuCount() - 1;
}

// Lets every queued call run (a worker's status message, a chart tick).
inline void Drain()
{
    WaitFor([] { return false; }, std::chrono::milliseconds(30));
}

// An item picked in a choice as the operator's click would.
inline void PickChoice(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->ProcessWindowEvent(event);
}

// The window's state, for assertions.
struct MainFrameProbe {
    explicit MainFrameProbe(MainFrame& frame) : f(frame) {}
    MainFrame& f;

    int8_t& channelCount() { return f.m_channelCount; }
    ChannelValues& channelMap() { return f.m_channelMap; }
    ChannelValues& threshold() { return f.m_threshold; }
    std::atomic<int32_t>& currentChannel() { return f.m_currentChannel; }
    bool& thresholdEditsLive() { return f.m_thresholdEditsLive; }
    int16_t& shownThreshold() { return f.m_shownThreshold; }
    uint32_t& statusTicks() { return f.m_statusTicks; }
    bool& useUsbLink() { return f.m_useUsbLink; }
    // A session on the bridge, or on the serial port.
    bool hidSessionActive() const { return f.m_sessionActive && f.m_useUsbLink; }
    bool serialSessionActive() const { return f.m_sessionActive && !f.m_useUsbLink; }
    bool chartThreadRunning() const
    {
        // The delivering thread starts the chart thread under this lock.
        std::lock_guard<std::mutex> hold(f.m_chartThreadLock);
        return f.m_chartThread.joinable();
    }
    bool pollThreadRunning() const { return f.m_hidLink.Polling(); }
    SampleWindow& sampleWindow() { return f.m_sampleWindow; }
    uint16_t touchMask() const { return f.m_chartInput.TouchMask(); }

    mpPolygon* sampleLayer() { return f.m_sampleLayer; }
    mpPolygon* maxLayer() { return f.m_maxLayer; }
    mpPolygon* thresholdLayer() { return f.m_thresholdLayer; }
    mpWindow* plot() { return f.m_mathPlot; }

    wxButton* startButton() { return f.m_buttonStartDebug; }
    wxRadioButton* usbRadio() { return f.m_radioButtonUsb; }
    wxRadioButton* uartRadio() { return f.m_radioButtonUart; }
    wxChoice* portChoice() { return f.m_choicePort; }
    wxChoice* bridgeChoice() { return f.m_choiceBridge; }
    PortListSource& portSource() { return f.m_portSource; }
    wxTextCtrl* baudBox() { return f.m_textCtrlBaudRate; }
    wxButton* applyButton() { return f.m_buttonWriteArg; }
    wxButton* exportButton() { return f.m_buttonExportPara; }
    wxButton* autoButton() { return f.m_buttonAutoValue; }
    wxButton* debugChanButton() { return f.m_buttonDebugChan; }
    wxComboBox* debugChanCombo() { return f.m_comboBoxDebugChan; }
    wxSlider* slider() { return f.m_sliderLevel; }
    wxStatusBar* statusBar() { return f.m_statusBar; }
    wxButton* rowButton(int k) { return f.m_chanButtons[k]; }
    wxChoice* rowChoice(int k) { return f.m_chanChoices[k]; }
    wxTextCtrl* rowBox(int k) { return f.m_levelTexts[k]; }
    wxMenuBar* menuBar() { return f.m_menuBar; }
    wxMenu* toolsMenu() { return f.m_menuTools; }
    wxMenu* helpMenu() { return f.m_menuHelp; }
    bool reconnectWaiting() const { return f.m_reconnect.Waiting(); }
    int failedReconnectTries() const { return f.m_reconnect.FailedTries(); }
    // Only its ticks look for the lost device again.
    bool reconnectTimerRunning() const { return f.m_reconnectTimer.IsRunning(); }
    wxMenuItem* autoReconnectItem()
    {
        const int id = f.m_menuTools->FindItem(wxString::FromUTF8("断线自动重连"));
        return id == wxNOT_FOUND ? nullptr : f.m_menuTools->FindItem(id);
    }
    // Checks or clears "断线自动重连" as a click on it would.
    void SetAutoReconnect(bool on)
    {
        wxMenuItem* item = autoReconnectItem();
        item->Check(on);
        wxCommandEvent event(wxEVT_MENU, item->GetId());
        event.SetInt(on ? 1 : 0);
        event.SetEventObject(&f);
        f.ProcessWindowEvent(event);
    }
    wxStaticText* readout() { return f.m_staticTextReadout; }
    wxStaticText* readoutSnr() { return f.m_staticTextReadoutSnr; }
    wxStaticText* cursorReadout() { return f.m_staticTextCursor; }

    // Drives a chart tick as the chart thread would, on this (the GUI) thread.
    void Tick() { f.ChartTick(); }
    // The once-a-second reading of the port and bridge lists.
    void DeviceListTick()
    {
        wxTimerEvent tick(f.m_deviceListTimer);
        f.OnDeviceListTick(tick);
    }
    void Click(wxButton* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }

    // Start-up, status bar, channel rows and chart ticks.
    wxStaticText* rowLabel(int k)
    {
        wxStaticText* const labels[kChannelRows] = {
            f.m_staticTextLevel0, f.m_staticTextLevel1, f.m_staticTextLevel2, f.m_staticTextLevel3,
            f.m_staticTextLevel4, f.m_staticTextLevel5, f.m_staticTextLevel6, f.m_staticTextLevel7,
            f.m_staticTextLevel8, f.m_staticTextLevel9};
        return labels[k];
    }
    wxMenuItem* userManualItem() { return f.m_menuItemUserManual; }
    wxMenuItem* aboutItem() { return f.m_menuItemAbout; }

    // Sessions, acquisition, apply, export, channel selection and auto threshold.
    bool serialReaderRunning() const { return f.m_serialLink.ReaderRunning(); }
    bool serialPortOpen() const { return f.m_serialLink.IsOpen(); }
    void SetSerialPacer(Pacer& pacer) { f.m_serialLink.SetPacer(pacer); }
    void WriteParameterHeader(const wxString& path) { f.WriteParameterHeader(path); }
    void ExportToChosenPath(const wxString& chosen) { f.ExportToChosenPath(chosen); }

    // History, pause, recording and replay.
    wxButton* pauseButton() { return f.m_buttonPause; }
    wxButton* fitAllButton() { return f.m_buttonFitAll; }
    wxButton* recordButton() { return f.m_buttonRecord; }
    wxButton* playButton() { return f.m_buttonPlay; }
    wxChoice* speedChoice() { return f.m_choiceReplaySpeed; }
    TouchTimelinePanel* timeline() { return f.m_panelTimeline; }
    HistoryChart& historyChart() { return *f.m_historyChart; }
    RecordingControl& recording() { return *f.m_recordingControl; }
    ReplayControl& replay() { return *f.m_replayControl; }
    SampleFeed& sampleFeed() { return f.m_sampleFeed; }
    MarkerControl& markers() { return *f.m_markerControl; }
    CompareControl& compare() { return *f.m_compareControl; }
    ReferenceLayer* referenceLayer() { return f.m_referenceLayer; }
    // A key pressed with the focus on the chart, as the window hears it before any control.
    void PressKey(wxChar key)
    {
        f.m_mathPlot->SetFocus();
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.SetEventObject(&f);
        event.m_keyCode = key;
        event.m_uniChar = key;
        f.ProcessWindowEvent(event);
    }

    // The key panel.
    KeyPanel* keyPanel() { return f.m_keyPanel; }

    // Edits not yet written, the 编辑 menu and the shortcuts.
    wxStaticText* unappliedMark(int k) { return f.m_unappliedMarks[k]; }
    // The item under this menu, found by its text without the shortcut; nullptr when there is none.
    wxMenuItem* MenuItem(const char* menu, const char* item)
    {
        const int id = f.m_menuBar->FindMenuItem(wxString::FromUTF8(menu), wxString::FromUTF8(item));
        return id == wxNOT_FOUND ? nullptr : f.m_menuBar->FindItem(id);
    }
    // Chooses the item as a click or its shortcut would, once the menus are brought up to date (as
    // opening them would do); false when the item is missing or greyed.
    bool Choose(const char* menu, const char* item)
    {
        f.UpdateWindowUI();
        wxMenuItem* found = MenuItem(menu, item);
        if (found == nullptr || !found->IsEnabled())
            return false;
        wxCommandEvent event(wxEVT_MENU, found->GetId());
        event.SetEventObject(&f);
        f.ProcessWindowEvent(event);
        return true;
    }
    // The scan of every key, and the chart's marks where the stream changed channel.
    ScanControl& scan() { return *f.m_scanControl; }
    ChannelSwitchLayer* switchLayer() { return f.m_switchLayer; }

    // The window's size on its display.
    void FitWorkArea(const wxRect& workArea) { f.FitWorkArea(workArea); }
    wxScrolledWindow* homePanel() { return f.m_panelHome; }
    wxScrolledWindow* channelList() { return f.m_panelChannels; }
};

// Start-up, status bar, channel rows and chart ticks: one fresh window per test, destroyed the way
// the toolkit destroys a closed window.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { frame = new MainFrame(nullptr); }
    void TearDown() override
    {
        frame->Destroy();
        Drain();
    }
    MainFrameProbe Probe() { return MainFrameProbe(*frame); }

    MainFrame* frame = nullptr;
};

// Where a chart layer stands (its points' bounding box) and its label, comparable in one assertion.
struct LayerShape {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    wxString name;

    bool operator==(const LayerShape& other) const
    {
        return minX == other.minX && maxX == other.maxX && minY == other.minY && maxY == other.maxY &&
               name == other.name;
    }
    friend void PrintTo(const LayerShape& shape, std::ostream* out)
    {
        *out << "x " << shape.minX << ".." << shape.maxX << ", y " << shape.minY << ".." << shape.maxY
             << ", name \"" << shape.name.utf8_str() << "\"";
    }
};

// A horizontal line from x0 to x1 at height y.
inline LayerShape HorizontalLine(double x0, double x1, double y, const wxString& name)
{
    return LayerShape{x0, x1, y, y, name};
}

inline LayerShape ShapeOf(mpLayer* layer)
{
    return LayerShape{layer->GetMinX(), layer->GetMaxX(), layer->GetMinY(), layer->GetMaxY(), layer->GetName()};
}
