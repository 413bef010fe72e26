// Writing the channel table back to the board over either link, and the header export's write.
#include "BoardTestSupport.h"

#include "params/ParameterHeader.h"
#include "params/ThresholdText.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <wx/filename.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char* const kApplied = ">>> 参数设置成功!";

// The board's end of a pseudo-terminal that the window opens as its port: keeps every byte that
// arrives, in order.
class LineRecorder {
public:
    ~LineRecorder()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : {m_master, m_slave}) {
            if (fd >= 0)
                close(fd);
        }
    }

    bool Start()
    {
        char name[128] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return false;
        // Raw, or the line discipline would change the bytes on their way.
        termios settings{};
        if (tcgetattr(m_slave, &settings) != 0)
            return false;
        cfmakeraw(&settings);
        if (tcsetattr(m_slave, TCSANOW, &settings) != 0)
            return false;
        m_path = name;
        m_thread = std::thread(&LineRecorder::Run, this);
        return true;
    }

    const std::string& Path() const { return m_path; }

    std::vector<uint8_t> Bytes() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_bytes;
    }

    // Waits until at least this many bytes have arrived; false only when they never come.
    bool AwaitBytes(size_t count) const
    {
        for (int i = 0; i < 2000; ++i) {
            if (Bytes().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Every byte written to the line so far: a marker sent behind them through the recorder's own
    // handle arrives after them all, since the line keeps the order of its bytes.
    std::vector<uint8_t> BytesSoFar()
    {
        const size_t before = Bytes().size();
        if (write(m_slave, &kMarker, 1) != 1)
            return {};
        for (int i = 0; i < 2000; ++i) {
            std::vector<uint8_t> bytes = Bytes();
            if (bytes.size() > before && bytes.back() == kMarker) {
                std::lock_guard<std::mutex> hold(m_lock);
                m_bytes.pop_back();
                bytes.pop_back();
                return bytes;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {};
    }

private:
    void Run()
    {
        // The recorder's own handle on the slave keeps the line up while the window opens and
        // closes the port, so the master never reads a hang-up.
        while (!m_stop) {
            pollfd pfd{m_master, POLLIN, 0};
            if (poll(&pfd, 1, 5) <= 0 || !(pfd.revents & POLLIN))
                continue;
            uint8_t buffer[256];
            const ssize_t got = read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                continue;
            std::lock_guard<std::mutex> hold(m_lock);
            m_bytes.insert(m_bytes.end(), buffer, buffer + got);
        }
    }

    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::vector<uint8_t> m_bytes;
    // No frame ends in this byte.
    static constexpr uint8_t kMarker = 0xEE;
};

// Notes every pause the window asks for and how many bytes had crossed the line by then. The
// window is held in the pause, so once the frames before it have arrived the count is exactly what
// it sent before pausing.
class LinePacer : public Pacer {
public:
    LinePacer(const LineRecorder& line, std::vector<size_t> frameEnds) : m_line(line), m_frameEnds(std::move(frameEnds)) {}

    void Pause(std::chrono::milliseconds time) override
    {
        const size_t index = m_pauses.size();
        m_pauses.push_back(time);
        m_line.AwaitBytes(index < m_frameEnds.size() ? m_frameEnds[index] : m_frameEnds.back());
        m_sentBefore.push_back(m_line.Bytes().size());
    }
    const std::vector<std::chrono::milliseconds>& Pauses() const { return m_pauses; }
    const std::vector<size_t>& SentBefore() const { return m_sentBefore; }

private:
    const LineRecorder& m_line;
    std::vector<size_t> m_frameEnds;
    std::vector<std::chrono::milliseconds> m_pauses;
    std::vector<size_t> m_sentBefore;
};

struct TableCase {
    int8_t count;
    std::vector<int32_t> mapping;
    std::vector<int32_t> threshold;
};

void LoadTable(MainFrameProbe& probe, const TableCase& table)
{
    probe.channelCount() = table.count;
    for (size_t i = 0; i < table.mapping.size(); ++i) {
        probe.channelMap()[i] = table.mapping[i];
        probe.threshold()[i] = table.threshold[i];
    }
}

struct HidApplyCase {
    const char* name;
    TableCase table;
    bool enterDebugRefused;
    const char* message;
    wxColour colour;
    std::array<uint8_t, 4> blockAfter; // the board's first two channels afterwards
};

// The board starts with mapping 9, 8 and thresholds 99, 98 in its first two channels.
const HidApplyCase kHidApplyCases[] = {
    {"TwoChannels", {2, {3, 1}, {40, 255}}, false, kApplied, kTestGreenBar, {0x03, 0x28, 0x01, 0xFF}},
    {"ThresholdAbove255",
     {2, {3, 1}, {40, 256}},
     false,
     "通道2 : 触发阈值参数错误，请检查数值范围: 30~250！",
     kTestErrorBar,
     {9, 99, 8, 98}},
    {"MappingAbove9",
     {2, {3, 12}, {40, 60}},
     false,
     "通道2 : 触发阈值参数错误，请检查数值范围: 30~250！",
     kTestErrorBar,
     {9, 99, 8, 98}},
    {"NoChannels", {0, {3, 1}, {40, 255}}, false, kApplied, kTestGreenBar, {9, 99, 8, 98}},
    {"EnterDebugRefused",
     {2, {3, 1}, {40, 255}},
     true,
     " Error Code: 05.\n Enter the debug failed.",
     kTestErrorBar,
     {9, 99, 8, 98}},
};

class HidApplyTest : public HidBoardTest, public ::testing::WithParamInterface<HidApplyCase> {};

TEST_P(HidApplyTest, WritesTheBlockBracketedByDebugMode)
{
    const HidApplyCase& c = GetParam();
    SetBoardTable({{9, 99}, {8, 98}});
    if (c.enterDebugRefused) {
        board->Faults().Set(SimFault::NonzeroStatus, true);
        // Left over from elsewhere: only an exit-debug command would clear it.
        board->SetDebugMode(true);
    }
    LoadTable(*probe, c.table);
    probe->applyButton()->Enable();

    probe->Click(probe->applyButton());

    EXPECT_EQ(StatusText(), U8(c.message));
    EXPECT_EQ(StatusColour(), c.colour);
    const auto block = board->ParameterBlock();
    EXPECT_EQ((std::array<uint8_t, 4>{block[0], block[1], block[2], block[3]}), c.blockAfter);
    // Exit-debug follows every apply that got into debug mode, and no other.
    EXPECT_EQ(board->InDebugMode(), c.enterDebugRefused);
}

INSTANTIATE_TEST_SUITE_P(Tables, HidApplyTest, ::testing::ValuesIn(kHidApplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<uint8_t> ParamFrame(uint8_t index, uint8_t mapping, uint8_t threshold)
{
    return {0x55, 0x56, 0x0A, 0x03, index, 0x00, mapping, 0x00, threshold, 0x00};
}

const std::vector<uint8_t> kParamDone{0x55, 0x56, 0x04, 0x04};

struct SerialApplyCase {
    const char* name;
    TableCase table;
    std::vector<std::vector<uint8_t>> frames; // what the board receives, in order
    const char* message;                      // null: the bar is left empty and grey
};

std::vector<SerialApplyCase> SerialApplyCases()
{
    return {
        {"ThirdThresholdTooLow",
         {3, {0, 1, 2}, {40, 50, 20}},
         {ParamFrame(0, 0, 40), ParamFrame(1, 1, 50)},
         "通道3 : 触发阈值参数错误，请检查数值范围: 30~250！"},
        {"SecondMappingAbove9",
         {3, {0, 65535, 1}, {40, 50, 60}},
         {ParamFrame(0, 0, 40)},
         "通道2 : 触发阈值参数错误，请检查数值范围: 30~250！"},
        {"NoChannels", {0, {0, 1, 2}, {40, 50, 20}}, {kParamDone}, nullptr},
        {"TwoChannels", {2, {5, 1}, {50, 255}}, {ParamFrame(0, 5, 50), ParamFrame(1, 1, 255), kParamDone}, nullptr},
    };
}

class SerialApplyTest : public BoardTest, public ::testing::WithParamInterface<SerialApplyCase> {};

TEST_P(SerialApplyTest, SendsOneFramePerChannelThirtyMillisecondsApart)
{
    const SerialApplyCase& c = GetParam();
    LineRecorder line;
    ASSERT_TRUE(line.Start());
    std::vector<uint8_t> expected;
    std::vector<size_t> frameEnds;
    for (const std::vector<uint8_t>& f : c.frames) {
        expected.insert(expected.end(), f.begin(), f.end());
        frameEnds.push_back(expected.size());
    }
    LinePacer pacer(line, frameEnds);
    probe->SetSerialPacer(pacer);
    frame->ShowPorts({line.Path()});
    SelectUart();
    LoadTable(*probe, c.table);
    probe->applyButton()->Enable();

    probe->Click(probe->applyButton());

    EXPECT_EQ(line.BytesSoFar(), expected);
    if (c.message != nullptr) {
        EXPECT_EQ(StatusText(), U8(c.message));
        EXPECT_EQ(StatusColour(), kTestErrorBar);
    } else {
        EXPECT_EQ(StatusText(), wxString());
        EXPECT_EQ(StatusColour(), kTestGreyBar);
    }
    EXPECT_FALSE(probe->serialPortOpen());
    // The board needs 30 ms to store each channel before the next frame: one pause after every
    // parameter frame, none after the done frame.
    std::vector<size_t> paramFrameEnds;
    for (size_t i = 0; i < c.frames.size(); ++i) {
        if (c.frames[i] != kParamDone)
            paramFrameEnds.push_back(frameEnds[i]);
    }
    EXPECT_EQ(pacer.Pauses(), std::vector<std::chrono::milliseconds>(paramFrameEnds.size(), std::chrono::milliseconds(30)));
    EXPECT_EQ(pacer.SentBefore(), paramFrameEnds) << "each pause follows its own frame";
    probe->SetSerialPacer(SleepingPacer());
}

INSTANTIATE_TEST_SUITE_P(Tables, SerialApplyTest, ::testing::ValuesIn(SerialApplyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using SerialApplyBoardTest = SerialBoardTest;

TEST_F(SerialApplyBoardTest, BoardStoresTheTableWhenTheDoneFrameArrives)
{
    LoadTable(*probe, {3, {2, 0, 1}, {31, 128, 255}});
    probe->applyButton()->Enable();

    probe->Click(probe->applyButton());

    EXPECT_TRUE(WaitFor([&] { return board->Threshold(2) == 255; }));
    const std::vector<BoardChannel> stored{{2, 31}, {0, 128}, {1, 255}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(board->Mapping(i), stored[i].mapping) << i;
        EXPECT_EQ(board->Threshold(i), stored[i].threshold) << i;
    }
}

// A session whose board never sends its count (it sent its table once, or the frame was lost on the
// line): the rows left enabled by the session before still edit the table that apply sends.
TEST_F(SerialApplyBoardTest, EditsDuringASessionWithoutACountFrameAreApplied)
{
    SetBoardTable({{0, 60}, {1, 70}});
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->channelCount() == 2 && probe->rowBox(1)->IsEnabled(); }));
    PressStart();
    board->Faults().Set(SimFault::NoReply, true);
    PressStart();
    ASSERT_TRUE(probe->serialSessionActive());

    probe->rowBox(0)->SetValue("130");
    probe->rowChoice(1)->SetSelection(4);
    wxCommandEvent chosen(wxEVT_CHOICE, probe->rowChoice(1)->GetId());
    chosen.SetInt(4);
    probe->rowChoice(1)->ProcessWindowEvent(chosen);
    EXPECT_EQ(probe->threshold()[0], 130);

    PressStart();
    board->Faults().Set(SimFault::NoReply, false);
    probe->Click(probe->applyButton());

    EXPECT_TRUE(WaitFor([&] { return board->Threshold(0) == 130; }));
    EXPECT_EQ(board->Mapping(1), 4);
}

std::string ReadAll(const wxString& path)
{
    std::ifstream in(path.ToStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder of its own per test, removed at the end.
class ExportTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        m_folder = wxFileName::CreateTempFileName("touchtuner-export");
        wxRemoveFile(m_folder);
        ASSERT_TRUE(wxFileName::Mkdir(m_folder));
    }
    void TearDown() override
    {
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        BoardTest::TearDown();
    }
    wxString In(const char* name) const { return m_folder + "/" + name; }

    wxString m_folder;
};

TEST_F(ExportTest, WritesTheHeaderOverAnExistingFile)
{
    LoadTable(*probe, {2, {0, 9}, {50, 255}});
    const wxString path = In("para.h");
    std::ofstream(path.ToStdString()) << "an older header, longer than nothing";

    probe->WriteParameterHeader(path);

    EXPECT_EQ(ReadAll(path), BuildParameterHeader(2, probe->channelMap(), probe->threshold()));
    EXPECT_NE(ReadAll(path).find("{0,50,\r\n9,255};"), std::string::npos);
    EXPECT_NE(StatusText(), U8(">> 参数文件导出失败！"));
}

// Stands in for the operator at every modal dialog: counts them, keeps the questions' texts and
// gives the same answer to each.
class DialogAnswers : public wxModalDialogHook {
public:
    explicit DialogAnswers(int answer) : m_answer(answer) { Register(); }

    int shown = 0;
    std::vector<wxString> questions;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++shown;
        if (auto* question = dynamic_cast<wxMessageDialog*>(dialog))
            questions.push_back(question->GetMessage());
        return m_answer;
    }

private:
    int m_answer;
};

struct RefusedExport {
    const char* name;
    TableCase table;
    const char* message;
};

const RefusedExport kRefusedExports[] = {
    {"ThresholdAbove255", {2, {0, 1}, {50, 300}}, "通道2 : 触发阈值参数错误，请检查数值范围: 30~250！"},
    {"NegativeThreshold", {3, {0, 1, 2}, {50, 60, -5}}, "通道3 : 触发阈值参数错误，请检查数值范围: 30~250！"},
    {"UnreadableBox", {1, {0}, {kUnreadableThreshold}}, "通道1 : 触发阈值参数错误，请检查数值范围: 30~250！"},
    {"MappingFromTheWire", {2, {65535, 1}, {50, 60}}, "通道1 : 触发阈值参数错误，请检查数值范围: 30~250！"},
    {"NoChannels", {0, {0}, {50}}, ">> 参数文件导出失败！"},
};

TEST_F(ExportTest, TableTheFirmwareCannotTakeIsRefusedBeforeAFileIsChosen)
{
    for (const RefusedExport& c : kRefusedExports) {
        SCOPED_TRACE(c.name);
        frame->ReportStatus(wxString(), false);
        LoadTable(*probe, c.table);
        DialogAnswers operatorAnswers(wxID_CANCEL);

        wxCommandEvent plain;
        frame->ExportParameterHeader(plain);

        EXPECT_EQ(operatorAnswers.shown, 0) << "no save dialog";
        EXPECT_EQ(StatusText(), U8(c.message));
        EXPECT_EQ(StatusColour(), kTestErrorBar);
        LoadTable(*probe, {1, {0}, {50}});
    }
    // A table that passes gets its dialog (cancelled here: nothing more happens).
    DialogAnswers operatorAnswers(wxID_CANCEL);
    frame->ReportStatus(wxString(), false);
    wxCommandEvent plain;
    frame->ExportParameterHeader(plain);
    EXPECT_EQ(operatorAnswers.shown, 1);
    EXPECT_EQ(StatusText(), wxString());
}

struct ChosenName {
    const char* name;
    const char* typed;     // in the save dialog
    bool headerExists;     // para.h before the export
    int answer;            // to a question, if one comes
    bool asked;
    bool written;
};

// ".h" is added after the dialog's own overwrite question, so the window asks about that name.
const ChosenName kChosenNames[] = {
    {"AddedExtensionReplacesWhenTheAnswerIsYes", "para", true, wxID_YES, true, true},
    {"AddedExtensionKeepsTheFileWhenTheAnswerIsNo", "para", true, wxID_NO, true, false},
    {"AddedExtensionOnANewFileAsksNothing", "para", false, wxID_NO, false, true},
    {"TypedExtensionWasAskedByTheDialog", "para.h", true, wxID_NO, false, true},
};

TEST_F(ExportTest, AddedExtensionAsksBeforeReplacingAFile)
{
    LoadTable(*probe, {1, {3}, {255}});
    const std::string header = BuildParameterHeader(1, probe->channelMap(), probe->threshold());
    const std::string older = "an older header";
    for (const ChosenName& c : kChosenNames) {
        SCOPED_TRACE(c.name);
        std::remove(In("para.h").ToStdString().c_str()); // wxRemoveFile would log the missing file
        if (c.headerExists)
            std::ofstream(In("para.h").ToStdString()) << older;
        DialogAnswers operatorAnswers(c.answer);

        probe->ExportToChosenPath(In(c.typed));

        ASSERT_EQ(operatorAnswers.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_NE(operatorAnswers.questions[0].Find(In("para.h")), wxNOT_FOUND);
        }
        EXPECT_EQ(ReadAll(In("para.h")), c.written ? header : older);
        EXPECT_FALSE(wxFileName::Exists(In("para"))) << "nothing is written under the typed name";
    }
}

TEST_F(ExportTest, PathThatCannotBeWrittenIsReported)
{
    std::ofstream(In("plain-file").ToStdString()) << "x";
    ASSERT_TRUE(wxFileName::Mkdir(In("a-folder")));
    // The checks hold for root too, who may write into any folder.
    const wxString unwritable[] = {In("plain-file/para.h"), In("missing-folder/para.h"), In("a-folder")};
    for (const wxString& path : unwritable) {
        SCOPED_TRACE(path.ToStdString());
        frame->ReportStatus(wxString(), false);

        probe->WriteParameterHeader(path);

        EXPECT_EQ(StatusText(), U8(">> 参数文件导出失败！"));
        EXPECT_EQ(StatusColour(), kTestErrorBar);
    }
    EXPECT_TRUE(wxFileName::DirExists(In("a-folder")));
    EXPECT_EQ(ReadAll(In("plain-file")), "x");
}

} // namespace
