// The window on displays of every size: it fits a small or scaled display with every control within
// reach (the channel list scrolls), its chart takes what a larger window gains, the timeline is as
// tall as the board's rows, and the chart draws at the screen's pixel density. CTest runs these
// again at GDK_SCALE=2.
#include "GuiTestSupport.h"
#include "ui/frame/ChartAxes.h"
#include "ui/frame/ChartWindow.h"
#include "ui/frame/InterfaceTranslations.h"

#include <wx/gdicmn.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Describe(const wxRect& rect)
{
    return std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
           std::to_string(rect.y);
}

// The window's place within an ancestor's client area, from the positions of the windows between.
wxRect RectIn(const wxWindow* window, const wxWindow* ancestor)
{
    wxPoint at;
    for (const wxWindow* w = window; w != ancestor && w != nullptr; w = w->GetParent())
        at += w->GetPosition();
    return wxRect(at, window->GetSize());
}

bool IsWithin(const wxWindow* window, const wxWindow* ancestor)
{
    for (const wxWindow* w = window; w != nullptr; w = w->GetParent()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

// Every control the operator can see: shown, and a caption to read where it is a label.
void CollectControls(wxWindow* parent, std::vector<wxWindow*>& controls)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->IsShown())
            continue;
        const auto* text = dynamic_cast<const wxStaticText*>(child);
        if (text == nullptr || !text->GetLabel().empty())
            controls.push_back(child);
        CollectControls(child, controls);
    }
}

std::vector<std::vector<TouchSpan>> NoTouches(int channels)
{
    return std::vector<std::vector<TouchSpan>>(static_cast<size_t>(channels));
}

} // namespace

class ScreenFitTest : public FrameTest {
protected:
    // The sizes tried here are not kept for the windows of the tests after these: the window
    // goes back to the place it came up at before it is closed (and that place is kept).
    void SetUp() override
    {
        FrameTest::SetUp();
        m_opening = frame->GetRect();
    }
    void TearDown() override
    {
        frame->SetSize(m_opening);
        FrameTest::TearDown();
        RememberLanguage(InterfaceLanguage::Chinese);
        InstallInterfaceLanguage(InterfaceLanguage::Chinese);
    }

    // What a session of a board with this many channels shows under the chart.
    void ShowBoardRows(int channels)
    {
        MainFrameProbe p = Probe();
        std::vector<wxString> labels;
        for (int i = 0; i < channels; ++i)
            labels.push_back(wxString::Format("%d TK%d", i + 1, i));
        p.keyPanel()->ShowKeys(labels, KeyStates{}, 1);
        // The board's count too: the strip is shown again whenever the chart is asked to repaint.
        p.channelCount() = static_cast<int8_t>(channels);
        p.timeline()->ShowSpans(NoTouches(channels), {}, 0, 250, 0, 100, 1);
        Settle();
    }
    void Settle()
    {
        frame->Layout();
        Probe().homePanel()->Layout();
        Drain();
    }

    wxRect m_opening;
};

TEST_F(ScreenFitTest, WindowFitsTheDisplayWithEveryControlWithinReach)
{
    struct Case {
        const char* name;
        wxRect workArea;
        int channels;
    };
    const Case cases[] = {
        // 1920 x 1080 at twice the pixels per unit, without and with a panel on the desktop.
        {"ScaledFullHd", wxRect(0, 0, 960, 540), 10},
        {"ScaledFullHdWithPanel", wxRect(0, 27, 960, 513), 10},
        {"ScaledFullHdFourChannels", wxRect(0, 0, 960, 540), 4},
        {"Laptop", wxRect(0, 27, 1366, 741), 10},
    };
    const wxRect display = wxGetClientDisplayRect();
    for (const auto& [language, languageName] :
         {std::pair{InterfaceLanguage::Chinese, "Chinese"}, std::pair{InterfaceLanguage::English, "English"}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(languageName) + " " + c.name);
            // The toolkit keeps a window within the display it has; a scaled run's display is smaller.
            if (c.workArea.width > display.width || c.workArea.height > display.height)
                continue;
            // A fresh window in that language: the sizes it is fitted to stand as they would at start-up.
            TearDown();
            RememberLanguage(language);
            ASSERT_TRUE(InstallInterfaceLanguage(language)) << "no English catalog in the build tree";
            frame = new MainFrame(nullptr);
            MainFrameProbe p = Probe();
            ShowBoardRows(c.channels);
            p.FitWorkArea(c.workArea);
            Settle();

            const wxRect frameRect = frame->GetRect();
            EXPECT_TRUE(c.workArea.Contains(frameRect)) << "the window " << Describe(frameRect);
            // Everything lies within the window's width, and within the height the page scrolls over.
            wxScrolledWindow* page = p.homePanel();
            EXPECT_TRUE(wxRect(wxPoint(0, 0), frame->GetClientSize()).Contains(RectIn(page, frame)));
            const wxRect client(wxPoint(0, 0), wxSize(page->GetClientSize().x,
                                                      std::max(page->GetClientSize().y, page->GetVirtualSize().y)));
            std::vector<wxWindow*> controls;
            CollectControls(page, controls);
            wxScrolledWindow* list = p.channelList();
            for (wxWindow* control : controls) {
                const wxString name = control->GetClassInfo()->GetClassName();
                const wxRect rect = RectIn(control, page);
                EXPECT_GT(rect.width, 0) << name;
                EXPECT_GT(rect.height, 0) << name;
                // A control is not squeezed under the size its caption or items ask for.
                if (dynamic_cast<wxControl*>(control) != nullptr) {
                    const wxSize wanted = control->GetEffectiveMinSize();
                    EXPECT_GE(rect.width, wanted.x) << name << " \"" << control->GetLabel() << "\"";
                    EXPECT_GE(rect.height, wanted.y) << name << " \"" << control->GetLabel() << "\"";
                }
                if (!IsWithin(control, list) || control == list) {
                    EXPECT_TRUE(client.Contains(rect)) << name << " \"" << control->GetLabel() << "\" at " << Describe(rect);
                }
            }

            // The page scrolled to its end shows the buttons under the chart whole.
            page->Scroll(0, page->GetVirtualSize().y);
            Settle();
            const wxRect pageArea(wxPoint(0, 0), page->GetClientSize());
            for (const wxWindow* control : std::vector<const wxWindow*>{p.autoButton(), p.playButton(), p.speedChoice()})
                EXPECT_TRUE(pageArea.Contains(RectIn(control, page))) << "at " << Describe(RectIn(control, page));
            page->Scroll(0, 0);

            // The rows below the list's bottom are scrolled to; the last one then shows whole.
            list->Scroll(0, list->GetVirtualSize().y);
            Settle();
            const wxRect listArea(wxPoint(0, 0), list->GetClientSize());
            const int last = kChannelRows - 1;
            for (const wxWindow* control : std::vector<const wxWindow*>{p.rowButton(last), p.rowChoice(last), p.rowBox(last)})
                EXPECT_TRUE(listArea.Contains(RectIn(control, list)))
                    << "the last row at " << Describe(RectIn(control, list)) << " in " << Describe(listArea);
            list->Scroll(0, 0);
            // The plot keeps room for value labels at both ends, two lines apart.
            EXPECT_GE(PlotArea(*p.plot()).height, 2 * p.plot()->GetCharHeight());
        }
    }
}

TEST_F(ScreenFitTest, ChartTakesWhatALargerWindowGainsAndTheChannelListKeepsItsWidth)
{
    MainFrameProbe p = Probe();
    ShowBoardRows(10);
    // Both wide enough for the buttons under the chart to stand on one line: at the minimum width
    // they take two, and a chart widened past it gains that line's height as well.
    frame->SetClientSize(1700, 800);
    Settle();
    const wxSize plotBefore = p.plot()->GetSize();
    const int listBefore = p.channelList()->GetSize().x;

    frame->SetClientSize(2000, 1000);
    Settle();
    EXPECT_EQ(p.plot()->GetSize() - plotBefore, wxSize(300, 200));
    EXPECT_EQ(p.channelList()->GetSize().x, listBefore);
}

TEST_F(ScreenFitTest, TimelineIsAsTallAsTheBoardsRows)
{
    MainFrameProbe p = Probe();
    TouchTimelinePanel* timeline = p.timeline();
    for (int channels : {4, 10, 1}) {
        SCOPED_TRACE(channels);
        ShowBoardRows(channels);
        const int height = timeline->GetSize().y;
        EXPECT_GT(height, timeline->RowRect(channels - 1).GetBottom()) << "the last row is cut off";
        if (channels < kChannelRows) {
            EXPECT_LE(height, timeline->RowRect(channels).y) << "room for another row";
        }
    }
}

TEST_F(ScreenFitTest, ChartDrawsAtTheScreensPixelDensity)
{
    auto* chart = dynamic_cast<ChartWindow*>(Probe().plot());
    ASSERT_NE(chart, nullptr);
    frame->Show();
    chart->Refresh();
    chart->Update();
    ASSERT_TRUE(WaitFor([&] { return chart->BufferScale() != 0; })) << "the chart was never painted";
    EXPECT_EQ(chart->BufferScale(), chart->GetContentScaleFactor());
}
