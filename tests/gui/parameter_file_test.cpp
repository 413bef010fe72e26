// A parameter header opened back into the rows, and "写入并校验" during a session on either link.
#include "BoardTestSupport.h"
#include "ScratchFolder.h"

#include "params/ParameterHeader.h"

#include <wx/menu.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kVerified = "参数已写入并校验";

void WriteFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps the line ends as given on every platform, and the temporary stream closes
    // at the end of the statement, so the file is complete before the window opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

BoardTable TableOf(const std::vector<BoardChannel>& channels)
{
    BoardTable table;
    table.count = static_cast<int8_t>(channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        table.mapping[i] = channels[i].mapping;
        table.threshold[i] = channels[i].threshold;
    }
    return table;
}

// The application's own builder makes the bytes, so these files follow the export's layout when
// that changes.
std::string HeaderOf(const std::vector<BoardChannel>& channels)
{
    const BoardTable table = TableOf(channels);
    return BuildParameterHeader(table.count, table.mapping, table.threshold);
}

// "TK0 60, TK1 70": channels as the assertions show them.
std::string Text(const std::vector<BoardChannel>& channels)
{
    std::string text;
    // A comma follows the last channel too: {0, 60}, {1, 70} gives "TK0 60, TK1 70, ". Both sides
    // of a comparison come through here, so the tail cancels out.
    for (const BoardChannel& channel : channels)
        text += "TK" + std::to_string(channel.mapping) + " " + std::to_string(channel.threshold) + ", ";
    return text;
}

// Asks the simulated board itself rather than the window, so it tells a real write from rows that
// merely look written.
std::string BoardHolds(const SimBoard& board)
{
    std::vector<BoardChannel> channels;
    for (int i = 0; i < board.ChannelCount(); ++i)
        channels.push_back({board.Mapping(i), board.Threshold(i)});
    return Text(channels);
}

// The item of this caption in whichever menu has it.
wxMenuItem* MenuItem(MainFrameProbe& probe, const char* label)
{
    // The first menu with the caption wins, and null means no menu has it, so callers assert
    // before using the item.
    for (size_t i = 0; i < probe.menuBar()->GetMenuCount(); ++i) {
        wxMenu* menu = probe.menuBar()->GetMenu(i);
        const int id = menu->FindItem(U8(label));
        if (id != wxNOT_FOUND)
            return menu->FindItem(id);
    }
    return nullptr;
}

class OpenHeaderTest : public HidBoardTest {
protected:
    void StartOnBoard(const std::vector<BoardChannel>& channels)
    {
        SetBoardTable(channels);
        PressStart();
        ASSERT_TRUE(probe->hidSessionActive());
        // The chart's threshold line needs two points to stand on.
        ASSERT_TRUE(WaitFor([&] { return probe->sampleWindow().PointCount(0) >= 2; }));
    }
    ScratchFolder folder;
};

TEST_F(OpenHeaderTest, LoadsTheRowsAsEditsThatTheBoardHasNotGot)
{
    const std::vector<BoardChannel> boardChannels{{0, 60}, {1, 70}, {2, 80}};
    StartOnBoard(boardChannels);
    // As many channels as the board has, since another count is refused, and no value shared with
    // the board row by row, so it is clear which table a row shows.
    const std::vector<BoardChannel> header{{5, 40}, {3, 200}, {9, 31}};
    const std::string path = folder.Path("para.h");
    WriteFile(path, HeaderOf(header));

    ASSERT_TRUE(frame->OpenParameterHeader(wxString::FromUTF8(path)));
    ExpectRowsShow(header);
    EXPECT_EQ(probe->thresholdLayer()->GetName(), U8("触发阈值 40")) << "the charted channel's line follows";
    EXPECT_EQ(StatusText(), U8("已打开参数文件，参数尚未写入目标板（") + wxString::FromUTF8(path) + U8("）"));
    EXPECT_NE(StatusColour(), kTestErrorBar);
    EXPECT_EQ(BoardHolds(*board), Text(boardChannels)) << "nothing is written by opening";

    const wxMenuItem* item = MenuItem(*probe, "打开参数文件…");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel().AfterFirst('\t'), "Ctrl+Shift+O");

    // The opened rows are one edit: marked as not written, and undone in one step.
    EXPECT_TRUE(frame->GetTitle().StartsWith("*"));
    EXPECT_EQ(probe->unappliedMark(1)->GetLabel(), probe->unappliedMark(0)->GetLabel());
    EXPECT_FALSE(probe->unappliedMark(0)->GetLabel().empty());
    // One undo has to bring back all three rows and the threshold line, from 40 to 60; one edit
    // per row would leave two of them changed.
    ASSERT_TRUE(probe->Choose("编辑", "撤销"));
    ExpectRowsShow(boardChannels);
    EXPECT_EQ(probe->thresholdLayer()->GetName(), U8("触发阈值 60"));
    EXPECT_FALSE(frame->GetTitle().StartsWith("*"));
    ASSERT_TRUE(probe->Choose("编辑", "重做"));
    ExpectRowsShow(header);
}

// A header for another board, or one that is not in the export's layout, changes nothing.
TEST_F(OpenHeaderTest, RefusesWithTheReasonAndKeepsTheRows)
{
    const std::vector<BoardChannel> boardChannels{{0, 60}, {1, 70}, {2, 80}};
    StartOnBoard(boardChannels);
    struct Refusal {
        const char* name;
        std::string bytes;
        const char* message;  // before the file's name
    };
    // In order: a valid header with 2 channels against the board's 3, text that does not start
    // with '#', and a third channel whose 20 lies below 30. The 37 comes from the layout of the
    // built header, so it moves if lines are added or removed there.
    const Refusal refusals[] = {
        {"two.h", HeaderOf({{5, 40}, {3, 200}}), "参数文件有 2 个通道，目标板有 3 个通道，未打开（"},
        {"table.csv", "0,50\n1,60\n", "参数文件第 1 行：应为 “#”，实际为“0”（"},
        {"low.h", HeaderOf({{5, 40}, {3, 200}, {9, 20}}), "参数文件第 37 行：通道3 的触发阈值 20 超出 30~255（"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const std::string path = folder.Path(refusal.name);
        WriteFile(path, refusal.bytes);
        EXPECT_FALSE(frame->OpenParameterHeader(wxString::FromUTF8(path)));
        EXPECT_EQ(StatusText(), U8(refusal.message) + wxString::FromUTF8(path) + U8("）"));
        EXPECT_EQ(StatusColour(), kTestErrorBar);
        ExpectRowsShow(boardChannels);
    }
}

class WriteVerifyTest : public LinkedBoardTest, public ::testing::WithParamInterface<BoardLink> {
protected:
    // A session on the board's second channel, with some history behind it.
    void StartSession()
    {
        SetBoardTable({{0, 60}, {1, 70}});
        // The board counts channels from 0 and the window from 1, so index 1 here is channel 2
        // below.
        ASSERT_TRUE(board->SetCurrentChannelIndex(1));
        Attach(GetParam());
        PressStart();
        // On the serial link the table arrives after the start, so the rows are waited for rather
        // than checked at once.
        ASSERT_TRUE(WaitFor([&] { return probe->channelCount() == 2 && probe->rowBox(1)->IsEnabled(); }));
        ASSERT_TRUE(WaitFor([&] { return History().EndIndex() >= 20; }));
        EXPECT_EQ(probe->currentChannel(), 2);
    }
    SampleHistory& History() { return probe->historyChart().Session(); }
    bool SessionActive() const { return probe->hidSessionActive() || probe->serialSessionActive(); }
};

TEST_P(WriteVerifyTest, WritesReadsBackAndGoesOnWithTheHistory)
{
    StartSession();
    EXPECT_TRUE(probe->applyButton()->GetToolTipText().Contains(U8("写入并校验")));
    const wxMenuItem* item = MenuItem(*probe, "写入并校验");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsEnabled());
    EXPECT_EQ(item->GetItemLabel().AfterFirst('\t'), "Ctrl+Shift+W");

    // Channel 1 changes from TK0 60 to TK4 45 while channel 2, the current one, stays the same.
    const std::vector<BoardChannel> edited{{4, 45}, {1, 70}};
    frame->LoadTableIntoRows(TableOf(edited));
    EXPECT_TRUE(frame->GetTitle().StartsWith("*")) << "edits not yet written";
    // Taken before the write, so that the 20 further samples asked for below show that the stream
    // went on.
    const uint64_t before = History().EndIndex();
    frame->WriteAndVerifyTable();
    // The write and read-back finish after the call returns, so the result is waited for.
    ASSERT_TRUE(WaitFor([&] { return StatusText() == U8(kVerified); })) << StatusText();
    EXPECT_EQ(StatusColour(), kTestGreenBar);
    EXPECT_EQ(BoardHolds(*board), Text(edited));
    ExpectRowsShow(edited);
    // What the board holds now is what the rows show: nothing is marked unwritten.
    EXPECT_TRUE(WaitFor([&] { return !frame->GetTitle().StartsWith("*"); })) << frame->GetTitle();
    EXPECT_TRUE(probe->unappliedMark(0)->GetLabel().empty());

    // The same session goes on: controls, channel, and a history that was never cleared.
    EXPECT_TRUE(SessionActive());
    ExpectSessionControls(true);
    ASSERT_TRUE(WaitFor([&] { return History().EndIndex() >= before + 20; }));
    EXPECT_EQ(History().FirstIndex(), 0u);
    std::vector<SampleRecord> records;
    History().Read(0, static_cast<size_t>(History().EndIndex()), records);
    // Starts at 1 to compare each sample with the one before; equal times pass, as two samples may
    // share a millisecond.
    for (size_t i = 1; i < records.size(); ++i)
        ASSERT_LE(records[i - 1].timeMs, records[i].timeMs) << "times run on across the write, at " << i;
    EXPECT_EQ(records.back().channel, 2);
    EXPECT_EQ(probe->currentChannel(), 2);

    PressStart();
    EXPECT_FALSE(SessionActive());
    // The command belongs to a session: stopping disables the menu item and clears the button's
    // tooltip.
    EXPECT_FALSE(item->IsEnabled());
    EXPECT_EQ(probe->applyButton()->GetToolTipText(), "");
}

TEST_P(WriteVerifyTest, NamesTheFirstChannelTheBoardKeptOtherwise)
{
    StartSession();
    // Set after the start, the fault touches this write: channel 1 reads back 45 as sent, but
    // channel 2 reads back 70 where 71 was written, so channel 2 is the first to differ.
    board->Faults().Set(SimFault::StoresOther, true);
    frame->LoadTableIntoRows(TableOf({{4, 45}, {1, 71}}));
    frame->WriteAndVerifyTable();
    const wxString expected = U8("校验失败：通道2 读回为 TK1、阈值 70，写入的是 TK1、阈值 71");
    ASSERT_TRUE(WaitFor([&] { return StatusText() == expected; })) << StatusText();
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    EXPECT_TRUE(SessionActive());
    // The rows take what was read back, 70, not the 71 that was loaded into them.
    ExpectRowsShow({{4, 45}, {1, 70}});
}

// The link goes between the write and the read-back: the session ends, said on the bar, and does
// not start again.
TEST_P(WriteVerifyTest, ALinkLostMidWayEndsTheSession)
{
    // With reconnecting on, the window would wait for the link instead of ending the session.
    probe->SetAutoReconnect(false);
    StartSession();
    frame->LoadTableIntoRows(TableOf({{4, 45}, {1, 70}}));
    frame->WriteAndVerifyTable();
    // Set right after the call, with no events run in between, so the loss falls before the window
    // has handled a result.
    board->Faults().Set(SimFault::Unplugged, true);
    // Either the failed check or the serial link's own report can notice the loss first, so both
    // texts are accepted.
    const std::vector<wxString> messages{U8(">> 写入并校验失败：目标板无应答或连接已断开，调试已结束."),
                                         U8(">> 串口连接已断开，调试已结束！")};
    ASSERT_TRUE(WaitFor([&] { return !SessionActive() && StatusColour() == kTestErrorBar; })) << StatusText();
    // Events still queued must neither replace the message nor start the session again.
    Drain();
    EXPECT_NE(std::find(messages.begin(), messages.end(), StatusText()), messages.end()) << StatusText();
    EXPECT_FALSE(SessionActive());
    ExpectSessionControls(false);
    EXPECT_FALSE(probe->pollThreadRunning());
}

// A table the board cannot take is refused with apply's message before the session is touched.
TEST_P(WriteVerifyTest, RefusesABadTableAndKeepsTheSession)
{
    StartSession();
    // 20 is below the lower limit of 30; the valid first row must not be written either, so the
    // board still holds 60 there and not 45.
    frame->LoadTableIntoRows(TableOf({{4, 45}, {1, 20}}));
    frame->WriteAndVerifyTable();
    EXPECT_EQ(StatusText(), U8("通道2 : 触发阈值参数错误，请检查数值范围: 30~250！"));
    EXPECT_TRUE(SessionActive());
    EXPECT_EQ(BoardHolds(*board), Text({{0, 60}, {1, 70}}));
}

INSTANTIATE_TEST_SUITE_P(Links, WriteVerifyTest, ::testing::Values(BoardLink::Hid, BoardLink::Serial),
                         [](const auto& info) { return info.param == BoardLink::Hid ? "hid" : "serial"; });

} // namespace
