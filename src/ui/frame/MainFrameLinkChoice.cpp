// The port choice and the bridge choice: read again when opened and when a session starts.
#include "MainFrame.h"

#include "device/BridgeList.h"

#include <wx/choice.h>
#include <wx/clntdata.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <climits>

namespace {

// Not every toolkit reports a wxChoice opening, so the lists are also read again this often; sysfs
// and the HID enumeration answer without opening a device, and an unchanged list is left alone.
constexpr int kDeviceListMs = 1000;
constexpr int kDefaultBaudRate = 115200;

// The key of an item (the device opened, the bridge bound) travels with it as client data.
std::string ItemKey(const wxChoice& choice, unsigned int item)
{
    const auto* key = static_cast<const wxStringClientData*>(choice.GetClientObject(item));
    return key ? key->GetData().ToStdString(wxConvUTF8) : std::string();
}

std::string ChosenKey(const wxChoice& choice)
{
    const int item = choice.GetSelection();
    return item == wxNOT_FOUND ? std::string() : ItemKey(choice, static_cast<unsigned int>(item));
}

bool ShowsItems(const wxChoice& choice, const std::vector<std::string>& texts, const std::vector<std::string>& keys)
{
    if (choice.GetCount() != texts.size())
        return false;
    for (unsigned int i = 0; i < choice.GetCount(); ++i) {
        if (choice.GetString(i) != wxString::FromUTF8(texts[i]) || ItemKey(choice, i) != keys[i])
            return false;
    }
    return true;
}

// Keeps the item chosen before while its key is still listed; an unchanged list is left alone, so
// an open pop-up is not disturbed. True when the items changed.
bool RefillChoice(wxChoice& choice, const std::vector<std::string>& texts, const std::vector<std::string>& keys)
{
    if (ShowsItems(choice, texts, keys))
        return false;
    const std::string chosenBefore = ChosenKey(choice);
    choice.Clear();
    for (size_t i = 0; i < texts.size(); ++i)
        choice.Append(wxString::FromUTF8(texts[i]), new wxStringClientData(wxString::FromUTF8(keys[i])));
    const int kept = KeptSelection(keys, chosenBefore);
    if (kept >= 0)
        choice.SetSelection(kept);
    return true;
}

// Makes the item with this key the chosen one; the choice is left as it is when none has it.
void ChooseKey(wxChoice& choice, const std::string& key)
{
    for (unsigned int i = 0; i < choice.GetCount(); ++i) {
        if (ItemKey(choice, i) == key) {
            choice.SetSelection(static_cast<int>(i));
            return;
        }
    }
}

} // namespace

void MainFrame::FillPortChoice()
{
    RefreshPortChoice();
    RefreshBridgeChoice();
    m_deviceListTimer.Start(kDeviceListMs);
}

void MainFrame::ShowPorts(const std::vector<std::string>& portNames, MachinePorts machinePorts)
{
    m_portSource.Give(portNames, machinePorts == MachinePorts::Listed);
    // A new list starts at its first entry.
    m_choicePort->Clear();
    RefreshPortChoice();
}

void MainFrame::RefreshPortChoice()
{
    std::vector<std::string> texts;
    std::vector<std::string> devices;
    for (const SerialPortInfo& port : m_portSource.Read()) {
        texts.push_back(PortEntryText(port));
        devices.push_back(port.device);
    }
    // The choice is as wide as its longest entry.
    if (RefillChoice(*m_choicePort, texts, devices))
        m_panelHome->Layout();
}

std::string MainFrame::ChosenPortDevice() const
{
    return ChosenKey(*m_choicePort);
}

void MainFrame::HandChoicesToLinks()
{
    RefreshBridgeChoice();
    int baudRate = kDefaultBaudRate;
    const wxString baudText = m_textCtrlBaudRate->GetValue();
    if (!baudText.empty()) {
        // A text that is not a rate opens at 0, which the port refuses.
        unsigned long typed = 0;
        baudRate = baudText.ToULong(&typed) && typed <= INT_MAX ? static_cast<int>(typed) : 0;
    }
    RefreshPortChoice();
    m_serialLink.SetPort(ChosenPortDevice(), baudRate);
}

void MainFrame::OnPortChoiceDropDown(wxCommandEvent& event)
{
    RefreshPortChoice();
    event.Skip();
}

void MainFrame::OnDeviceListTick(wxTimerEvent&)
{
    RefreshPortChoice();
    // The bridge is the session's while one runs on it.
    if (!(m_sessionActive && m_hidLink.Entered()))
        RefreshBridgeChoice();
}

void MainFrame::RefreshBridgeChoice()
{
    std::vector<std::string> names;
    for (const HidDeviceInfo& bridge : m_hidLink.Bridges())
        names.push_back(BridgeName(bridge));
    // With one bridge (or none) the window looks as it always has and the first found is used.
    const bool several = names.size() > 1;
    const bool refilled = RefillChoice(*m_choiceBridge, several ? names : std::vector<std::string>{},
                                       several ? names : std::vector<std::string>{});
    if (refilled || m_choiceBridge->IsShown() != several) {
        m_choiceBridge->Show(several);
        m_panelHome->Layout();
    }
    HandChosenBridgeToLink();
}

void MainFrame::HandChosenBridgeToLink()
{
    m_hidLink.SelectBridge(ChosenKey(*m_choiceBridge));
}

void MainFrame::ChooseDeviceByName(const std::string& device)
{
    // The lists are read again first: a returning device may stand under a new name. Only the list
    // of the device's own kind holds its name.
    RefreshPortChoice();
    RefreshBridgeChoice();
    ChooseKey(*m_choicePort, device);
    ChooseKey(*m_choiceBridge, device);
    HandChosenBridgeToLink();
}

void MainFrame::OnBridgeChoice(wxCommandEvent&)
{
    HandChosenBridgeToLink();
}

void MainFrame::OnBridgeChoiceDropDown(wxCommandEvent& event)
{
    RefreshBridgeChoice();
    event.Skip();
}
