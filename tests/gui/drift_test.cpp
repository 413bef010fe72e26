// The drift dialog ("工具" → "漂移…"): taken from an open recording or from the session's history,
// its table of channels, and the per-minute table saved as CSV.
#include "BoardTestSupport.h"
#include "ScratchFolder.h"
#include "unit/drift_recording.h"

#include "sim/SimSignal.h"
#include "ui/drift/DriftDialog.h"

#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <fstream>
#include <sstream>

// Drives the drift dialog through the main window's menu, as a user would, and checks its title,
// table, message and saved CSV. The fixture finds the menu item, sends its command to the frame
// and picks the resulting dialog out of the frame's children. One test feeds it a generated
// recording whose figures are known exactly; the other feeds it a live session on the simulated
// board, where only bounds can be checked. The probe reaches the dialog's private controls.
struct DriftDialogProbe {
    explicit DriftDialogProbe(DriftDialog& dialog) : d(dialog) {}
    DriftDialog& d;

    wxListCtrl* table() { return d.m_table; }
    wxStaticText* message() { return d.m_message; }
};

namespace {

using namespace drifttest;

// Binary mode keeps line ends as they were written, so the comparison is byte for byte. A file
// that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class DriftWindowTest : public HidBoardTest {
protected:
    wxMenuItem* DriftItem()
    {
        // Menu items are brought up to date when a menu opens; do what opening it would.
        frame->UpdateWindowUI();
        const int id = probe->menuBar()->FindMenuItem(U8("工具"), U8("漂移…"));
        return id == wxNOT_FOUND ? nullptr : probe->menuBar()->FindItem(id);
    }

    DriftDialog* OpenDrift()
    {
        // DriftItem() must not be null here, so the tests assert on it, or on its enabled state,
        // beforehand.
        wxCommandEvent chosen(wxEVT_MENU, DriftItem()->GetId());
        frame->ProcessWindowEvent(chosen);
        DriftDialog* open = nullptr;
        int count = 0;
        for (wxWindow* child : frame->GetChildren()) {
            auto* dialog = dynamic_cast<DriftDialog*>(child);
            // A destroyed top-level window stays among its parent's children until pending
            // deletions run, so a dialog just replaced has to be skipped.
            if (dialog != nullptr && !wxPendingDelete.Member(dialog)) {
                open = dialog;
                ++count;
            }
        }
        EXPECT_LE(count, 1) << "one drift dialog at a time";
        return open;
    }

    ScratchFolder folder;
};

TEST_F(DriftWindowTest, SummarisesTheOpenRecordingAndSavesItsMinutes)
{
    ASSERT_NE(DriftItem(), nullptr);
    EXPECT_FALSE(DriftItem()->IsEnabled()) << "nothing to summarise yet";

    // Channel 3 rising by 2 a minute for four minutes, pressed once for 1.5 s.
    const DriftScenario scenario{3, 0, 4 * 60000, 100, 2, 0, 0, {{70000, 1500}}};
    const std::string path = folder.Path("drift.csv");
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // it is opened below.
    std::ofstream(path, std::ios::binary) << DriftRecordingCsv(scenario);
    ASSERT_TRUE(frame->OpenRecording(wxString::FromUTF8(path)));
    ASSERT_TRUE(DriftItem()->IsEnabled());

    DriftDialog* dialog = OpenDrift();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), U8("漂移"));
    ASSERT_EQ(dialog->Drifts().size(), 1u);
    DriftDialogProbe shown(*dialog);
    wxListCtrl* table = shown.table();
    ASSERT_EQ(table->GetItemCount(), 1);
    EXPECT_EQ(table->GetItemText(0, 0), "3");
    // 240000 ms at one sample every 5 ms.
    EXPECT_EQ(table->GetItemText(0, 1), "48000");
    EXPECT_EQ(table->GetItemText(0, 2), "4");
    EXPECT_EQ(table->GetItemText(0, 3), "6.0");
    EXPECT_EQ(table->GetItemText(0, 4), "2.0");
    EXPECT_EQ(table->GetItemText(0, 5), "1");
    EXPECT_EQ(table->GetItemText(0, 6), "1500");

    const std::string saved = folder.Path("minutes.csv");
    ASSERT_TRUE(dialog->SaveCsv(wxString::FromUTF8(saved)));
    // Each baseline is the rising line's value halfway through its minute: 100 + 2 × 0.5 = 101 for
    // minute 0, 100 + 2 × 3.5 = 107 for minute 3. The press at 70 s falls in minute 1 and leaves
    // its 103 on the line.
    EXPECT_EQ(ReadText(saved), "channel,minute,baseline,noise_pp\n3,0,101,6\n3,1,103,6\n3,2,105,6\n3,3,107,6\n");
    EXPECT_EQ(shown.message()->GetLabel(), wxString::Format(U8("每分钟表格已保存：%s"), wxString::FromUTF8(saved)));
    EXPECT_FALSE(dialog->SaveCsv(wxString::FromUTF8(folder.Path("missing/minutes.csv"))));
    EXPECT_TRUE(shown.message()->GetLabel().StartsWith(U8("每分钟表格无法保存：")));

    // Chosen again, the summary opens afresh in place of the one open, which goes once the events
    // now due are handled.
    wxWeakRef<DriftDialog> first(dialog);
    ASSERT_NE(OpenDrift(), nullptr);
    // Deletes the replaced dialog, which clears the weak reference; `dialog`, `shown` and `table`
    // dangle from here on.
    Drain();
    EXPECT_FALSE(first);
}

TEST_F(DriftWindowTest, SummarisesTheRunningSessionsHistory)
{
    SetBoardTable({{0, 50}, {1, 50}});
    // Without this the board could add touches of its own, and the zero touches expected below
    // would not hold.
    board->SetOwnTouches(false);
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->historyChart().Session().EndIndex() >= 200; }));
    ASSERT_TRUE(DriftItem()->IsEnabled());

    DriftDialog* dialog = OpenDrift();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->Drifts().size(), 1u);
    const ChannelDrift& drift = dialog->Drifts().front();
    EXPECT_EQ(drift.channel, 1);
    // A lower bound, since samples keep arriving between the wait and the summary.
    EXPECT_GE(drift.samples, 200u);
    ASSERT_FALSE(drift.minutes.empty());
    // Profiles count channels from 0, the summary from 1.
    const SimChannelProfile& profile = SimSignal::Profile(0);
    ASSERT_TRUE(drift.minutes.front().baseline);
    EXPECT_NEAR(*drift.minutes.front().baseline, profile.baseline, profile.noise);
    EXPECT_EQ(drift.touches, 0u);
    // The same button ends the session.
    PressStart();
}

} // namespace
