#pragma once
// The main window's widget tree in designer form: English default captions, one virtual handler per
// connected control event, each letting the event pass until a derived window overrides it.
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

class ChartWindow;
class wxButton;
class wxChoice;
class wxComboBox;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxPanel;
class wxRadioButton;
class wxSimplebook;
class wxSizer;
class wxSlider;
class wxStaticText;
class wxStatusBar;
class wxTextCtrl;
class TouchTimelinePanel;

class MainFrameBase : public wxFrame {
protected:
    wxSimplebook* m_simpleBookProg;
    // Scrolls where the window is shorter than everything on it (a 2x-scaled 1920 x 1080 display).
    wxScrolledWindow* m_panelHome;
    wxButton* m_buttonStartDebug;
    wxRadioButton* m_radioButtonUsb;
    wxChoice* m_choiceBridge;
    wxRadioButton* m_radioButtonUart;
    wxChoice* m_choicePort;
    wxTextCtrl* m_textCtrlBaudRate;
    // Scrolls where the window is too short for all ten rows.
    wxScrolledWindow* m_panelChannels;
    wxButton* m_buttonChan0;
    wxStaticText* m_staticTextGap0;
    wxChoice* m_choiceChan0;
    wxStaticText* m_staticTextLevel0;
    wxTextCtrl* m_textCtrlLevel0;
    wxButton* m_buttonChan1;
    wxStaticText* m_staticTextGap1;
    wxChoice* m_choiceChan1;
    wxStaticText* m_staticTextLevel1;
    wxTextCtrl* m_textCtrlLevel1;
    wxButton* m_buttonChan2;
    wxStaticText* m_staticTextGap2;
    wxChoice* m_choiceChan2;
    wxStaticText* m_staticTextLevel2;
    wxTextCtrl* m_textCtrlLevel2;
    wxButton* m_buttonChan3;
    wxStaticText* m_staticTextGap3;
    wxChoice* m_choiceChan3;
    wxStaticText* m_staticTextLevel3;
    wxTextCtrl* m_textCtrlLevel3;
    wxButton* m_buttonChan4;
    wxStaticText* m_staticTextGap4;
    wxChoice* m_choiceChan4;
    wxStaticText* m_staticTextLevel4;
    wxTextCtrl* m_textCtrlLevel4;
    wxButton* m_buttonChan5;
    wxStaticText* m_staticTextGap5;
    wxChoice* m_choiceChan5;
    wxStaticText* m_staticTextLevel5;
    wxTextCtrl* m_textCtrlLevel5;
    wxButton* m_buttonChan6;
    wxStaticText* m_staticTextGap6;
    wxChoice* m_choiceChan6;
    wxStaticText* m_staticTextLevel6;
    wxTextCtrl* m_textCtrlLevel6;
    wxButton* m_buttonChan7;
    wxStaticText* m_staticTextGap7;
    wxChoice* m_choiceChan7;
    wxStaticText* m_staticTextLevel7;
    wxTextCtrl* m_textCtrlLevel7;
    wxButton* m_buttonChan8;
    wxStaticText* m_staticTextGap8;
    wxChoice* m_choiceChan8;
    wxStaticText* m_staticTextLevel8;
    wxTextCtrl* m_textCtrlLevel8;
    wxButton* m_buttonChan9;
    wxStaticText* m_staticTextGap9;
    wxChoice* m_choiceChan9;
    wxStaticText* m_staticTextLevel9;
    wxTextCtrl* m_textCtrlLevel9;
    wxButton* m_buttonWriteArg;
    wxButton* m_buttonExportPara;
    wxButton* m_buttonDebugChan;
    wxComboBox* m_comboBoxDebugChan;
    wxSlider* m_sliderLevel;
    ChartWindow* m_mathPlot;
    wxStaticText* m_staticTextReadout;
    wxStaticText* m_staticTextReadoutSnr;
    wxButton* m_buttonAutoValue;
    wxButton* m_buttonPause;
    wxButton* m_buttonFitAll;
    wxButton* m_buttonRecord;
    wxButton* m_buttonPlay;
    wxChoice* m_choiceReplaySpeed;
    TouchTimelinePanel* m_panelTimeline;
    wxStaticText* m_staticTextCursor;
    wxMenuBar* m_menuBar;
    wxMenu* m_menuHelp;
    wxMenuItem* m_menuItemUserManual;
    wxMenuItem* m_menuItemAbout;
    wxStatusBar* m_statusBar;

protected:
    // Skip lets wxWidgets go on looking for another handler. An override that leaves it out ends
    // the event there.
    virtual void OnStartDebug(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUsbSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnBridgeChoice(wxCommandEvent& event) { event.Skip(); }
    // wxRadioButton::SetValue raises no event, so code that switches the link itself must also
    // send one, as SelectUart in the window tests does, or this handler does not run.
    virtual void OnUartSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnBaudRateEnter(wxCommandEvent& event) { event.Skip(); }
    // Each row has its own three functions, so the row number comes from which one is called, not
    // from the event. A further row needs its own handlers as well as its five controls.
    virtual void OnChannelChoice0(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdText0(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdEnter0(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChannelChoice1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdText1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdEnter1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChannelChoice2(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdText2(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdEnter2(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChannelChoice3(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdText3(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdEnter3(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChannelChoice4(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdText4(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdEnter4(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChannelChoice5(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdText5(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdEnter5(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChannelChoice6(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdText6(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdEnter6(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChannelChoice7(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdText7(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdEnter7(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChannelChoice8(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdText8(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdEnter8(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChannelChoice9(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdText9(wxCommandEvent& event) { event.Skip(); }
    virtual void OnThresholdEnter9(wxCommandEvent& event) { event.Skip(); }
    virtual void OnApplyParameters(wxCommandEvent& event) { event.Skip(); }
    virtual void OnExportParameters(wxCommandEvent& event) { event.Skip(); }
    virtual void OnDebugChannelSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnDebugChannelText(wxCommandEvent& event) { event.Skip(); }
    virtual void OnDebugChannelEnter(wxCommandEvent& event) { event.Skip(); }
    // Takes a wxScrollEvent, unlike the other handlers. An override written with wxCommandEvent
    // would be a separate function and would not be called in its place.
    virtual void OnLevelSliderChanged(wxScrollEvent& event) { event.Skip(); }
    virtual void OnAutoThreshold(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUserManual(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAbout(wxCommandEvent& event) { event.Skip(); }

public:
    // The default title is translated at each call, so the locale has to be set up before the
    // window is created. The default style allows resizing but gives no maximise button.
    MainFrameBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Main Frame"),
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(1400, 760),
                  long style = wxCAPTION | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxSYSTEM_MENU | wxCLOSE_BOX);
    // The derived part is already gone when this body runs, so a virtual call from here reaches
    // this class's own handlers. The child controls still exist, as the wxFrame part is destroyed
    // afterwards.
    virtual ~MainFrameBase();

protected:
    // The channel list's narrowest and shortest size, again after its captions change.
    void FitChannelList();
    // Whether the frame's place and size were those kept from an earlier run.
    bool GeometryRestored() const { return m_geometryRestored; }

private:
    // Set to false before the constructor's body runs; derived windows can read it through the
    // getter but cannot change it.
    bool m_geometryRestored = false;

    // Where row k's controls live and which handlers its events reach.
    struct ChannelRowSlots;
    // Shared by all windows of this class. Its size and element type are left open here, so it can
    // be indexed or counted only where both are defined.
    static const ChannelRowSlots kChannelRowSlots[];

    void SetAppIcon();
    // A returned sizer must end up in another sizer or on a window, which then owns and deletes
    // it.
    wxSizer* BuildLinkRow();
    wxSizer* BuildChannelSettings();
    void BuildChannelRows();
    wxSizer* BuildChannelDebug();
    void BuildMenuBar();
    void BuildStatusBar();
    // One list of every connection, walked to connect in the constructor and to disconnect in the
    // destructor, so the two can never drift apart.
    void WireEvents(bool connect);
};
