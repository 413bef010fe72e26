/*
 * Builds the main window's controls in code and connects their events to the class's handlers. The
 * constructor creates the single home page from a link row, the channel settings and the chart
 * column, then adds the menu and status bar, restores the saved geometry and wires the events
 * last. The ten channel rows are made and wired in loops over kChannelRowSlots, a table of member
 * pointers that ties each row to its separately named fields and handlers. WireEvents serves both
 * directions: the constructor binds with it and the destructor unbinds the same set.
 */
#include "MainFrameBase.h"
#include "ui/frame/ChannelIndicator.h"
#include "ui/frame/ChartWindow.h"
#include "ui/record/TouchTimelinePanel.h"

#include <mathplot.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/persist/bookctrl.h>
#include <wx/persist/toplevel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <iterator>

// Publishes the "appicon2" bitmap resource (main_frame_bitmaps.cpp); does its work once per process.
void InitMainFrameBitmapResources();

// Names the members that make up one channel row as pointers to members, not as addresses of
// controls. The table can therefore be constant and exist before any frame does; a row is reached
// by applying a slot to an object, as in this->*slots.button.
struct MainFrameBase::ChannelRowSlots {
    wxButton* MainFrameBase::*button;
    wxStaticText* MainFrameBase::*gap;
    wxChoice* MainFrameBase::*choice;
    wxStaticText* MainFrameBase::*level;
    wxTextCtrl* MainFrameBase::*levelText;
    void (MainFrameBase::*onChoice)(wxCommandEvent&);
    void (MainFrameBase::*onThresholdText)(wxCommandEvent&);
    void (MainFrameBase::*onThresholdEnter)(wxCommandEvent&);
};

// Pastes the row number onto the member names: 3 gives m_buttonChan3, m_choiceChan3,
// OnChannelChoice3 and so on. The entries are matched to the struct's fields by position, so both
// lists must keep the same order.
#define CHANNEL_ROW_SLOTS(k)                                                                                   \
    {                                                                                                          \
        &MainFrameBase::m_buttonChan##k, &MainFrameBase::m_staticTextGap##k, &MainFrameBase::m_choiceChan##k, \
            &MainFrameBase::m_staticTextLevel##k, &MainFrameBase::m_textCtrlLevel##k,                          \
            &MainFrameBase::OnChannelChoice##k, &MainFrameBase::OnThresholdText##k,                            \
            &MainFrameBase::OnThresholdEnter##k                                                                \
    }

// One entry for each row, from top to bottom. The number of entries decides how many rows are
// built, wired and counted in FitChannelList; a new row also needs its members and its three
// handlers in the class.
const MainFrameBase::ChannelRowSlots MainFrameBase::kChannelRowSlots[] = {
    CHANNEL_ROW_SLOTS(0), CHANNEL_ROW_SLOTS(1), CHANNEL_ROW_SLOTS(2), CHANNEL_ROW_SLOTS(3), CHANNEL_ROW_SLOTS(4),
    CHANNEL_ROW_SLOTS(5), CHANNEL_ROW_SLOTS(6), CHANNEL_ROW_SLOTS(7), CHANNEL_ROW_SLOTS(8), CHANNEL_ROW_SLOTS(9),
};

#undef CHANNEL_ROW_SLOTS

namespace {

// In pixels. A sizer applies a border just on the sides named in the flags, so where an Add passes
// no side or wxALL flag this value has no effect.
constexpr int kBorder = 5;
constexpr int kButtonGap = 2;
constexpr int kScrollStep = 10;

// Binds or unbinds with one argument list. Unbind finds a handler only if the event type, id,
// method and receiver are those given to Bind, so sharing the call keeps the two from drifting
// apart. The event class is deduced from the handler's parameter.
template <typename EventTag, typename Event>
void Wire(bool connect, wxEvtHandler* source, const EventTag& type, void (MainFrameBase::*handler)(Event&),
          MainFrameBase* receiver, int id = wxID_ANY)
{
    if (connect)
        source->Bind(type, handler, receiver, id);
    else
        source->Unbind(type, handler, receiver, id);
}

// Follows the system's colour scheme instead of fixing a colour.
wxColour FrameBackground()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
}

} // namespace

MainFrameBase::MainFrameBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, wxS("frame"))
{
    SetAppIcon();
    SetBackgroundColour(FrameBackground());

    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(frameSizer);

    // A simple book has no tabs or other page selector of its own, so pages can be changed from
    // code alone.
    m_simpleBookProg = new wxSimplebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxS("m_simpleBookProg"));
    m_simpleBookProg->SetEffect(wxSHOW_EFFECT_NONE);
    frameSizer->Add(m_simpleBookProg, 1, wxEXPAND, kBorder);

    m_panelHome = new wxScrolledWindow(m_simpleBookProg, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL | wxVSCROLL);
    // A horizontal rate of 0 turns off sideways scrolling; the page scrolls vertically in steps of
    // 10 pixels.
    m_panelHome->SetScrollRate(0, kScrollStep);
    m_simpleBookProg->AddPage(m_panelHome, _("Home"), false);

    wxBoxSizer* homeSizer = new wxBoxSizer(wxVERTICAL);
    m_panelHome->SetSizer(homeSizer);
    homeSizer->Add(BuildLinkRow(), 0, wxLEFT | wxRIGHT | wxTOP, kBorder);

    wxBoxSizer* boxesSizer = new wxBoxSizer(wxHORIZONTAL);
    homeSizer->Add(boxesSizer, 1, wxALL | wxEXPAND, kBorder);
    // The settings keep their natural width (proportion 0), and the debug column beside them takes
    // the width that is left.
    boxesSizer->Add(BuildChannelSettings(), 0, wxALL | wxEXPAND, kBorder);
    boxesSizer->Add(BuildChannelDebug(), 1, wxALL | wxEXPAND, kBorder);

    BuildMenuBar();
    BuildStatusBar();
    SetBackgroundColour(FrameBackground());

    wxPersistentRegisterAndRestore(m_simpleBookProg, wxS("m_simpleBookProg"));

    SetName(wxS("MainFrameBase"));
    SetMinClientSize(wxSize(1400, 800));
    SetSize(wxDLG_UNIT(this, wxSize(1400, 760)));
    if (GetSizer())
        GetSizer()->Fit(this);
    if (GetParent())
        CentreOnParent(wxBOTH);
    else
        CentreOnScreen(wxBOTH);

    // Done after the default size and the centring, so that a saved geometry replaces both. The
    // result is false when there was nothing to restore, and is kept so that it can be told later
    // whether the defaults are in use.
    m_geometryRestored = wxPersistentRegisterAndRestore(this, wxS("MainFrameBase"));

    // Comes last because WireEvents dereferences the controls, which must all exist by now. It
    // also means that no handler runs while the controls are being created and given their first
    // values.
    WireEvents(true);
}

MainFrameBase::~MainFrameBase()
{
    // The child windows are destroyed later, by the base class. Unbinding here keeps an event sent
    // during that time from calling a method of an object that is already partly destroyed.
    WireEvents(false);
}

void MainFrameBase::SetAppIcon()
{
    // Has to come before LoadBitmap, which looks "appicon2" up among the published resources.
    InitMainFrameBitmapResources();
    const wxBitmap bitmap = wxXmlResource::Get()->LoadBitmap(wxS("appicon2"));
    // The resource system has already logged why; a window without an icon still works.
    if (!bitmap.IsOk())
        return;
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    wxIconBundle appIcons;
    appIcons.AddIcon(icon);
    SetIcons(appIcons);
}

// Creates the controls as children of m_panelHome but returns just the sizer; the constructor adds
// it to the page, which then owns it.
wxSizer* MainFrameBase::BuildLinkRow()
{
    wxBoxSizer* linkSizer = new wxBoxSizer(wxHORIZONTAL);
    linkSizer->Add(4, 0, 0, wxALL, kBorder);

    m_buttonStartDebug = new wxButton(m_panelHome, wxID_ANY, _("Start touch debug"));
    m_buttonStartDebug->SetMinSize(wxSize(160, -1));
    linkSizer->Add(m_buttonStartDebug, 0, wxALL, kBorder);
    linkSizer->Add(4, 0, 0, wxALL, kBorder);

    wxBoxSizer* portSizer = new wxBoxSizer(wxHORIZONTAL);
    linkSizer->Add(portSizer, 1, wxALL | wxEXPAND, kBorder);

    // The two link buttons start a radio group of their own.
    m_radioButtonUsb =
        new wxRadioButton(m_panelHome, wxID_ANY, _("USB"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    // Setting the value from code sends no radio button event, so a handler cannot be counted on
    // to react to this first choice.
    m_radioButtonUsb->SetValue(true);
    portSizer->Add(m_radioButtonUsb, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);

    // Shown only while more than one bridge is plugged in.
    m_choiceBridge = new wxChoice(m_panelHome, wxID_ANY);
    // A hidden window takes no room in its sizer. Code that shows it has to lay the row out again,
    // or the controls after it will not move aside.
    m_choiceBridge->Hide();
    portSizer->Add(m_choiceBridge, 0, wxALL, kBorder);

    // Created without wxRB_GROUP, so it joins the group opened by the USB button, and choosing one
    // clears the other.
    m_radioButtonUart = new wxRadioButton(m_panelHome, wxID_ANY, _("UART"));
    portSizer->Add(m_radioButtonUart, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);

    m_choicePort = new wxChoice(m_panelHome, wxID_ANY);
    portSizer->Add(m_choicePort, 0, wxALL, kBorder);

    m_textCtrlBaudRate = new wxTextCtrl(m_panelHome, wxID_ANY, wxS("115200"));
    // A hint is visible only while the box is empty, so it appears once the operator has cleared
    // the initial 115200.
    m_textCtrlBaudRate->SetHint(_("Input Baud rate"));
    portSizer->Add(m_textCtrlBaudRate, 0, wxALL, kBorder);
    return linkSizer;
}

wxSizer* MainFrameBase::BuildChannelSettings()
{
    wxStaticBoxSizer* settingsSizer = new wxStaticBoxSizer(wxVERTICAL, m_panelHome, _("Channel Settings"));

    m_panelChannels = new wxScrolledWindow(m_panelHome, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxTAB_TRAVERSAL | wxVSCROLL);
    // The list takes the spare height, while the two buttons below are outside the scrolled window
    // and do not move with the rows.
    settingsSizer->Add(m_panelChannels, 1, wxALL | wxEXPAND, kBorder);
    BuildChannelRows();

    wxBoxSizer* applyColumn = new wxBoxSizer(wxVERTICAL);
    settingsSizer->Add(applyColumn, 0, wxALL | wxEXPAND, kBorder);
    wxBoxSizer* applyRow = new wxBoxSizer(wxHORIZONTAL);
    applyColumn->Add(applyRow, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER, kBorder);

    m_buttonWriteArg = new wxButton(m_panelHome, wxID_ANY, _("WriteArg"));
    m_buttonWriteArg->SetMinSize(wxSize(150, -1));
    applyRow->Add(m_buttonWriteArg, 0, wxALL | wxEXPAND, kBorder);

    m_buttonExportPara = new wxButton(m_panelHome, wxID_ANY, _("export para"));
    m_buttonExportPara->SetMinSize(wxSize(150, -1));
    applyRow->Add(m_buttonExportPara, 0, wxALL | wxEXPAND, kBorder);
    return settingsSizer;
}

void MainFrameBase::BuildChannelRows()
{
    wxBoxSizer* rowsSizer = new wxBoxSizer(wxVERTICAL);
    m_panelChannels->SetSizer(rowsSizer);

    // Software channels map onto the ten hardware touch keys TK0..TK9.
    wxArrayString touchKeys;
    // An entry's position in the list equals its key number: index 3 is TK3.
    for (int key = 0; key < 10; ++key)
        touchKeys.Add(wxString::Format(wxS("TK%d"), key));

    // Each pass creates one row and then stores its controls through the slots. The loop variable
    // is a reference into the table, which the address comparison for the tooltip depends on; a
    // copy would never match.
    for (const ChannelRowSlots& slots : kChannelRowSlots) {
        wxBoxSizer* rowSizer = new wxBoxSizer(wxHORIZONTAL);
        rowsSizer->Add(rowSizer, 0, wxTOP, kBorder);

        wxButton* button = NewChannelIndicator(m_panelChannels, _("Chan"), wxDLG_UNIT(m_panelChannels, wxSize(64, -1)));
        rowSizer->Add(button, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, kBorder);

        wxStaticText* gap = new wxStaticText(m_panelChannels, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                             wxDLG_UNIT(m_panelChannels, wxSize(10, -1)));
        rowSizer->Add(gap, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);

        wxChoice* choice = new wxChoice(m_panelChannels, wxID_ANY, wxDefaultPosition, wxDefaultSize, touchKeys);
        choice->SetSelection(0);
        // Every row starts on TK0 and locked, so the selection is just a starting value until
        // other code sets and enables it.
        choice->Disable();
        rowSizer->Add(choice, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);

        wxStaticText* level = new wxStaticText(m_panelChannels, wxID_ANY, _("FigLevel"));
        level->SetMinSize(wxSize(70, -1));
        if (&slots == &kChannelRowSlots[0])
            level->SetToolTip(_("fl2"));
        rowSizer->Add(level, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);

        // wxTE_PROCESS_ENTER is required here: WireEvents binds wxEVT_TEXT_ENTER on this box, and
        // a text control without the style refuses that binding.
        wxTextCtrl* levelText = new wxTextCtrl(m_panelChannels, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                               wxDefaultSize, wxTE_PROCESS_ENTER);
        // Just a prompt in the empty box; it does not limit what can be typed. The level slider
        // uses the same range, 30 to 255.
        levelText->SetHint(wxS("30~255"));
        levelText->SetMinSize(wxSize(70, -1));
        rowSizer->Add(levelText, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);

        this->*slots.button = button;
        this->*slots.gap = gap;
        this->*slots.choice = choice;
        this->*slots.level = level;
        this->*slots.levelText = levelText;
    }
    // Measures the rows through their sizer, so it has to follow the loop.
    FitChannelList();
}

void MainFrameBase::FitChannelList()
{
    // As wide as the rows and a scroll bar beside them; as short as a few rows, the rest scrolled to.
    constexpr int kShortestRows = 3;
    const int rows = static_cast<int>(std::size(kChannelRowSlots));
    const wxSize all = m_panelChannels->GetSizer()->CalcMin();
    // GetMetric gives -1 where the system has no such value; it must not be subtracted from the
    // width.
    const int scrollBar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_panelChannels), 0);
    // Multiplies before dividing to lose less to integer rounding. Ten rows 300 pixels high in all
    // give a minimum height of 300 * 3 / 10 = 90.
    m_panelChannels->SetMinSize(wxSize(all.x + scrollBar, all.y * kShortestRows / rows));
    // One scroll step moves by one row, 30 pixels in the same example. The lower limit of 1
    // matters because a rate of 0 would switch scrolling off.
    m_panelChannels->SetScrollRate(0, std::max(all.y / rows, 1));
    // Sets the scrollable area from the sizer without resizing the panel itself.
    m_panelChannels->FitInside();
}

wxSizer* MainFrameBase::BuildChannelDebug()
{
    wxStaticBoxSizer* debugSizer = new wxStaticBoxSizer(wxVERTICAL, m_panelHome, _("Channel Debug"));
    wxBoxSizer* debugColumn = new wxBoxSizer(wxVERTICAL);
    debugSizer->Add(debugColumn, 1, wxEXPAND, kBorder);

    // The rows above and under the plot keep to thin borders: a short window's height goes to the plot.
    wxBoxSizer* selectorColumn = new wxBoxSizer(wxVERTICAL);
    debugColumn->Add(selectorColumn, 0, wxLEFT | wxRIGHT | wxEXPAND, kBorder);
    wxBoxSizer* selectorRow = new wxBoxSizer(wxHORIZONTAL);
    selectorColumn->Add(selectorRow, 0, wxALIGN_CENTER, kBorder);

    m_buttonDebugChan = NewChannelIndicator(m_panelHome, _("Chan"), wxDefaultSize);
    m_buttonDebugChan->SetMinSize(wxSize(80, -1));
    selectorRow->Add(m_buttonDebugChan, 0, wxALIGN_CENTER_VERTICAL, kBorder);

    wxArrayString channelNumbers;
    // The list counts from 1 to 10, while the row members are numbered 0 to 9, so the entry's
    // index and not its text matches the row number.
    for (int channel = 1; channel <= 10; ++channel)
        channelNumbers.Add(wxString::Format(wxS("%d"), channel));
    // Without wxCB_READONLY the operator can also type a number. That is why WireEvents connects
    // the text events as well as the selection.
    m_comboBoxDebugChan = new wxComboBox(m_panelHome, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                         channelNumbers);
    m_comboBoxDebugChan->SetSelection(0);
    m_comboBoxDebugChan->SetMinSize(wxSize(60, -1));
    selectorRow->Add(m_comboBoxDebugChan, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);

    wxBoxSizer* chartRow = new wxBoxSizer(wxHORIZONTAL);
    debugColumn->Add(chartRow, 1, wxEXPAND, kBorder);
    wxBoxSizer* sliderColumn = new wxBoxSizer(wxVERTICAL);
    chartRow->Add(sliderColumn, 0, wxEXPAND, kBorder);

    // Starts at 50 in a range of 30 to 255. A vertical slider normally has its minimum at the top;
    // wxSL_INVERSE puts the larger values there, as on a chart's upward axis.
    m_sliderLevel = new wxSlider(m_panelHome, wxID_ANY, 50, 30, 255, wxDefaultPosition, wxDefaultSize,
                                 wxSL_VERTICAL | wxSL_INVERSE);
    // Proportion 1 makes the slider as tall as the row it shares with the chart.
    sliderColumn->Add(m_sliderLevel, 1, 0, kBorder);

    // The chart never scrolls (it fits its view to the window), and its plot is white on every system.
    m_mathPlot = new ChartWindow(m_panelHome, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_mathPlot->SetBackgroundColour(*wxWHITE);
    chartRow->Add(m_mathPlot, 1, wxRIGHT | wxEXPAND, kBorder);

    // The signal readout, the touch timeline and the paused chart's cursor readout stand under the plot.
    wxBoxSizer* readoutRow = new wxBoxSizer(wxHORIZONTAL);
    debugColumn->Add(readoutRow, 0, wxLEFT | wxRIGHT | wxEXPAND, kBorder);
    m_staticTextReadout = new wxStaticText(m_panelHome, wxID_ANY, wxEmptyString);
    readoutRow->Add(m_staticTextReadout, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_staticTextReadoutSnr = new wxStaticText(m_panelHome, wxID_ANY, wxEmptyString);
    readoutRow->Add(m_staticTextReadoutSnr, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_panelTimeline = new TouchTimelinePanel(m_panelHome);
    debugColumn->Add(m_panelTimeline, 0, wxRIGHT | wxEXPAND, kBorder);
    m_staticTextCursor = new wxStaticText(m_panelHome, wxID_ANY, wxEmptyString);
    debugColumn->Add(m_staticTextCursor, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, kBorder);

    wxBoxSizer* autoColumn = new wxBoxSizer(wxVERTICAL);
    debugColumn->Add(autoColumn, 0, wxLEFT | wxRIGHT | wxEXPAND, kBorder);
    // The buttons go on as many lines as the chart's column needs (a 2x-scaled 1920 x 1080 display).
    wxWrapSizer* buttonRow = new wxWrapSizer(wxHORIZONTAL);
    // wxEXPAND hands the wrap sizer the full width of the column, and that width decides where the
    // buttons break into a new line.
    autoColumn->Add(buttonRow, 0, wxEXPAND | wxTOP | wxBOTTOM, kBorder);
    m_buttonAutoValue = new wxButton(m_panelHome, wxID_ANY, _("Auto vlaue set"));
    m_buttonAutoValue->SetMinSize(wxSize(150, -1));
    buttonRow->Add(m_buttonAutoValue, 0, wxLEFT | wxRIGHT, kButtonGap);
    m_buttonPause = new wxButton(m_panelHome, wxID_ANY, _("Pause"));
    buttonRow->Add(m_buttonPause, 0, wxLEFT | wxRIGHT, kButtonGap);
    m_buttonFitAll = new wxButton(m_panelHome, wxID_ANY, _("Fit all"));
    buttonRow->Add(m_buttonFitAll, 0, wxLEFT | wxRIGHT, kButtonGap);
    m_buttonRecord = new wxButton(m_panelHome, wxID_ANY, _("Record"));
    buttonRow->Add(m_buttonRecord, 0, wxLEFT | wxRIGHT, kButtonGap);
    m_buttonPlay = new wxButton(m_panelHome, wxID_ANY, _("Play"));
    buttonRow->Add(m_buttonPlay, 0, wxLEFT | wxRIGHT, kButtonGap);
    wxArrayString speeds;
    // The order matters to code that reads the selection by index: 0 is 1x, 1 is 4x and 2 is 16x.
    speeds.Add(wxS("1x"));
    speeds.Add(wxS("4x"));
    speeds.Add(wxS("16x"));
    m_choiceReplaySpeed = new wxChoice(m_panelHome, wxID_ANY, wxDefaultPosition, wxDefaultSize, speeds);
    m_choiceReplaySpeed->SetSelection(0);
    buttonRow->Add(m_choiceReplaySpeed, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, kButtonGap);
    return debugSizer;
}

void MainFrameBase::BuildMenuBar()
{
    m_menuBar = new wxMenuBar(0);
    // The frame owns the menu bar from here on, the bar owns its menus and a menu owns its items,
    // so none of them is deleted by this class.
    SetMenuBar(m_menuBar);

    m_menuHelp = new wxMenu();
    m_menuBar->Append(m_menuHelp, _("Help"));

    // The standard ids are what WireEvents listens for on the frame, so an item and its binding
    // must use the same one. They also let the platform treat the items specially; macOS moves the
    // About item to the application menu.
    m_menuItemUserManual = new wxMenuItem(m_menuHelp, wxID_HELP, _("User Manual..."), wxEmptyString, wxITEM_NORMAL);
    m_menuHelp->Append(m_menuItemUserManual);

    m_menuItemAbout = new wxMenuItem(m_menuHelp, wxID_ABOUT, _("About..."), wxEmptyString, wxITEM_NORMAL);
    m_menuHelp->Append(m_menuItemAbout);
}

void MainFrameBase::BuildStatusBar()
{
    // A message too long for the bar is cut at its end with an ellipsis, and wxSTB_SHOW_TIPS then
    // offers the full text as a tooltip.
    m_statusBar = new wxStatusBar(this, wxID_ANY,
                                  wxSTB_DEFAULT_STYLE | wxSTB_SIZEGRIP | wxSTB_SHOW_TIPS | wxSTB_ELLIPSIZE_END |
                                      wxFULL_REPAINT_ON_RESIZE,
                                  wxS("statusBar"));
    m_statusBar->SetFieldsCount(1);
    SetStatusBar(m_statusBar);
}

// A handler added here is unbound by the destructor without further work, since both directions
// run through the same list. The controls must exist in both cases, because the calls go to them
// directly.
void MainFrameBase::WireEvents(bool connect)
{
    Wire(connect, m_buttonStartDebug, wxEVT_BUTTON, &MainFrameBase::OnStartDebug, this);
    Wire(connect, m_radioButtonUsb, wxEVT_RADIOBUTTON, &MainFrameBase::OnUsbSelected, this);
    Wire(connect, m_choiceBridge, wxEVT_CHOICE, &MainFrameBase::OnBridgeChoice, this);
    Wire(connect, m_radioButtonUart, wxEVT_RADIOBUTTON, &MainFrameBase::OnUartSelected, this);
    // The baud box must not take Enter, and a text control without wxTE_PROCESS_ENTER refuses an Enter
    // binding on itself (with an assertion), so the frame listens for the box's Enter by its id.
    Wire(connect, this, wxEVT_TEXT_ENTER, &MainFrameBase::OnBaudRateEnter, this, m_textCtrlBaudRate->GetId());
    for (const ChannelRowSlots& slots : kChannelRowSlots) {
        Wire(connect, this->*slots.choice, wxEVT_CHOICE, slots.onChoice, this);
        // wxEVT_TEXT is also sent when code calls SetValue on the box; ChangeValue fills it
        // without reaching the handler.
        Wire(connect, this->*slots.levelText, wxEVT_TEXT, slots.onThresholdText, this);
        Wire(connect, this->*slots.levelText, wxEVT_TEXT_ENTER, slots.onThresholdEnter, this);
    }
    Wire(connect, m_buttonWriteArg, wxEVT_BUTTON, &MainFrameBase::OnApplyParameters, this);
    Wire(connect, m_buttonExportPara, wxEVT_BUTTON, &MainFrameBase::OnExportParameters, this);
    Wire(connect, m_comboBoxDebugChan, wxEVT_COMBOBOX, &MainFrameBase::OnDebugChannelSelected, this);
    Wire(connect, m_comboBoxDebugChan, wxEVT_TEXT, &MainFrameBase::OnDebugChannelText, this);
    Wire(connect, m_comboBoxDebugChan, wxEVT_TEXT_ENTER, &MainFrameBase::OnDebugChannelEnter, this);
    // This event comes once a move of the slider has ended, not for each position passed while the
    // thumb is dragged.
    Wire(connect, m_sliderLevel, wxEVT_SCROLL_CHANGED, &MainFrameBase::OnLevelSliderChanged, this);
    Wire(connect, m_buttonAutoValue, wxEVT_BUTTON, &MainFrameBase::OnAutoThreshold, this);
    // Menu commands arrive at the frame, so these two are told apart by id, not by source window.
    Wire(connect, this, wxEVT_MENU, &MainFrameBase::OnUserManual, this, wxID_HELP);
    Wire(connect, this, wxEVT_MENU, &MainFrameBase::OnAbout, this, wxID_ABOUT);
}
