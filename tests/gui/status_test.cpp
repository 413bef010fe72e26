// The status bar (text, colour, the revert to grey paced by chart ticks, calls from worker threads)
// and the run log the window creates in the working folder.
#include "GuiTestSupport.h"

#include <spdlog/spdlog.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const wxColour kError(255, 135, 55);
const wxColour kOrdinary(240, 240, 240);
const wxColour kSuccess(116, 234, 116);

// The revert to grey is a step of a chart tick that sees at least two points.
void FillTwoPoints(MainFrame& frame)
{
    frame.AppendPoint(PlotPoint{0, 10}, 0);
    frame.AppendPoint(PlotPoint{2, 12}, 0);
}

} // namespace

TEST_F(FrameTest, ReportShowsTheTextOnTheColourOfItsKind)
{
    struct Case {
        const char* text;
        enum { Error, Ordinary, Success } kind;
        wxColour colour;
    };
    const Case cases[] = {
        {" Error Code: 07. Enter the debug failed.", Case::Error, kError},
        {">>> 结束触摸调试.", Case::Ordinary, kOrdinary},
        {">>> 连接成功，开始触摸调试.", Case::Success, kSuccess},
        {"", Case::Ordinary, kOrdinary},
        {" Error Code: 123. Read the sample failed.", Case::Error, kError},
    };
    MainFrameProbe p = Probe();
    for (const Case& c : cases) {
        const wxString text = wxString::FromUTF8(c.text);
        SCOPED_TRACE(c.text);
        if (c.kind == Case::Success)
            frame->ReportSuccess(text);
        else
            frame->ReportStatus(text, c.kind == Case::Error);
        EXPECT_EQ(p.statusBar()->GetStatusText(0), text);
        EXPECT_EQ(p.statusBar()->GetBackgroundColour(), c.colour);
    }
}

// Each worker call is followed by a marker of the test's own, queued the same way; the marker reads
// the bar when it runs, so the sequence of readings is the sequence in which the calls were carried
// out. Before the GUI thread pumps, the bar must still show what it showed: nothing ran on the worker.
TEST_F(FrameTest, WorkerCallsAreCarriedOutOnTheGuiThreadInOrder)
{
    constexpr int kMessages = 21;
    MainFrameProbe p = Probe();
    frame->ReportStatus(wxString("before"), false);

    std::vector<std::pair<wxString, wxColour>> shown;
    std::thread worker([&] {
        for (int i = 0; i < kMessages; ++i) {
            const wxString text = wxString::Format("message %d", i);
            if (i % 3 == 2)
                frame->ReportSuccess(text);
            else
                frame->ReportStatus(text, i % 3 == 0);
            frame->CallAfter([&] {
                EXPECT_TRUE(wxThread::IsMain());
                shown.emplace_back(p.statusBar()->GetStatusText(0), p.statusBar()->GetBackgroundColour());
            });
        }
    });
    worker.join(); // the worker never waits for the GUI thread

    EXPECT_EQ(p.statusBar()->GetStatusText(0), "before") << "a worker changed the bar itself";
    ASSERT_TRUE(WaitFor([&] { return shown.size() == kMessages; }));
    for (int i = 0; i < kMessages; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].first, wxString::Format("message %d", i));
        EXPECT_EQ(shown[i].second, i % 3 == 0 ? kError : i % 3 == 1 ? kOrdinary : kSuccess);
    }
    EXPECT_EQ(p.statusBar()->GetStatusText(0), wxString::Format("message %d", kMessages - 1));
}

TEST_F(FrameTest, ChartTicksTurnASuccessGreyAfterItsTimeAndNeverAnError)
{
    struct Case {
        const char* name;
        int ticksAfterSuccess; // -1: no success before the message
        bool error;            // the message: an error, or a success highlight
        wxColour colour;
        int ticksKept; // ticks that leave the colour; the next one paints grey (-1: none ever does)
    };
    const Case cases[] = {
        {"error on a fresh window", -1, true, kError, -1},
        {"success highlight", -1, false, kSuccess, 25},
        {"error 10 ticks after a success", 10, true, kError, -1},
        {"error 25 ticks after a success", 25, true, kError, -1},
    };
    constexpr int kManyTicks = 300;
    MainFrameProbe p = Probe();
    FillTwoPoints(*frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.statusTicks() = 250;
        if (c.ticksAfterSuccess >= 0) {
            frame->ReportSuccess("connected");
            for (int t = 0; t < c.ticksAfterSuccess; ++t)
                p.Tick();
        }
        if (c.error)
            frame->ReportStatus(wxString("failed"), true);
        else
            frame->ReportSuccess("connected");
        const wxString text = p.statusBar()->GetStatusText(0);
        const int ticksKept = c.ticksKept < 0 ? kManyTicks : c.ticksKept;
        for (int t = 1; t <= ticksKept; ++t) {
            p.Tick();
            ASSERT_EQ(p.statusBar()->GetBackgroundColour(), c.colour) << "tick " << t;
        }
        EXPECT_EQ(p.statusBar()->GetStatusText(0), text) << "the text stays";
        if (c.ticksKept < 0)
            continue;
        p.Tick();
        EXPECT_EQ(p.statusBar()->GetBackgroundColour(), kOrdinary);
        p.Tick();
        EXPECT_EQ(p.statusBar()->GetBackgroundColour(), kOrdinary) << "every later tick keeps it grey";
        EXPECT_EQ(p.statusBar()->GetStatusText(0), text) << "the text stays";
    }
}

// The run log handle is process-wide: each test starts without it and leaves without it, in the
// working folder it found.
class RunLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedCwd = wxGetCwd();
        ForgetRunLog();
        m_folder = wxFileName::CreateTempFileName("touchtuner-runlog");
        wxRemoveFile(m_folder);
        ASSERT_TRUE(wxMkdir(m_folder));
        ASSERT_TRUE(wxSetWorkingDirectory(m_folder));
    }
    void TearDown() override
    {
        ForgetRunLog();
        wxSetWorkingDirectory(m_savedCwd);
        // The folder may be gone already; the toolkit would complain about removing it twice.
        if (wxFileExists(m_folder + "/qv.log"))
            wxRemoveFile(m_folder + "/qv.log");
        if (wxDirExists(m_folder))
            wxRmdir(m_folder);
    }
    static void ForgetRunLog()
    {
        m_logger.reset();
        spdlog::drop("qv");
    }
    static std::string Bytes(const wxString& path)
    {
        std::ifstream in(path.ToStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void DestroyWindow(MainFrame* frame)
    {
        frame->Destroy();
        Drain();
    }

    wxString m_savedCwd;
    wxString m_folder;
};

TEST_F(RunLogTest, AMissingLogIsCreatedEmpty)
{
    MainFrame* frame = new MainFrame(nullptr);
    EXPECT_TRUE(m_logger);
    ASSERT_TRUE(wxFileExists(m_folder + "/qv.log"));
    EXPECT_EQ(Bytes(m_folder + "/qv.log"), "");
    DestroyWindow(frame);
}

TEST_F(RunLogTest, AnExistingLogIsLeftAsItWas)
{
    const std::string earlier = "[2024-03-02 10:00:00.000] [qv] [info] from an earlier run\n";
    std::ofstream(m_folder.ToStdString() + "/qv.log", std::ios::binary) << earlier;

    MainFrame* frame = new MainFrame(nullptr);
    EXPECT_TRUE(m_logger);
    DestroyWindow(frame);
    ForgetRunLog(); // closes the file
    EXPECT_EQ(Bytes(m_folder + "/qv.log"), earlier);
}

TEST_F(RunLogTest, AWorkingFolderThatCannotBeWrittenStillOpensTheWindow)
{
    // Root may write anywhere, but not into a folder that no longer exists.
    ASSERT_TRUE(wxRmdir(m_folder));
    MainFrame* frame = new MainFrame(nullptr);
    EXPECT_FALSE(m_logger);
    EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("触控调试软件"));
    EXPECT_EQ(MainFrameProbe(*frame).rowBox(9)->GetValue(), "50");
    DestroyWindow(frame);
}
