// The key panel on both links against the simulated board: its tiles light with the keys pressed,
// whichever channel is charted, count the presses, and a click on a tile charts that channel.
#include "BoardTestSupport.h"

#include "DemoPanel.h"

#include <wx/tglbtn.h>

namespace {

template <typename Link>
class KeyPanelTest : public Link {
protected:
    // Four channels whose mappings are not in order; only the test touches the keys.
    void StartSession()
    {
        this->SetBoardTable({{0, 50}, {1, 50}, {3, 50}, {2, 50}});
        this->board->SetOwnTouches(false);
        this->PressStart();
        ASSERT_TRUE(WaitFor([&] { return this->probe->channelCount() == 4 && Panel().Labels().size() == 4u; }));
    }

    KeyPanel& Panel() { return *this->probe->keyPanel(); }

    // The tiles lit, channel 1 first.
    std::vector<bool> Lit()
    {
        std::vector<bool> lit;
        for (int channel = 1; channel <= static_cast<int>(Panel().Labels().size()); ++channel)
            lit.push_back(Panel().Lit(channel));
        return lit;
    }
    bool LitAre(const std::vector<bool>& expected)
    {
        return WaitFor([&] { return Lit() == expected; });
    }
};

using Links = ::testing::Types<HidBoardTest, SerialBoardTest>;
TYPED_TEST_SUITE(KeyPanelTest, Links);

TYPED_TEST(KeyPanelTest, TilesFollowTheKeysPressedWhileChannelOneIsChartedAndCountThePresses)
{
    this->StartSession();
    // A serial board's settings may come after its count: the captions follow them.
    const std::vector<wxString> captions = {"1 TK0", "2 TK1", "3 TK3", "4 TK2"};
    EXPECT_TRUE(WaitFor([&] { return this->Panel().Labels() == captions; }));
    EXPECT_EQ(this->Panel().Charted(), 1);
    EXPECT_TRUE(this->LitAre({false, false, false, false}));

    // Keys of channels not charted light their own tiles only.
    this->board->PressKey(2);
    ASSERT_TRUE(this->LitAre({false, false, true, false}));
    this->board->PressKey(0);
    ASSERT_TRUE(this->LitAre({true, false, true, false}));
    this->board->ReleaseKey(2);
    ASSERT_TRUE(this->LitAre({true, false, false, false}));
    this->board->ReleaseKey(0);
    ASSERT_TRUE(this->LitAre({false, false, false, false}));
    this->board->PressKey(2);
    ASSERT_TRUE(this->LitAre({false, false, true, false}));

    const KeyStates states = this->Panel().States();
    EXPECT_EQ(states.touches[0], 1u);
    EXPECT_EQ(states.touches[1], 0u);
    EXPECT_EQ(states.touches[2], 2u);
    EXPECT_EQ(states.touches[3], 0u);
    EXPECT_EQ(this->probe->currentChannel().load(), 1) << "pressing keys charts no other channel";
}

TYPED_TEST(KeyPanelTest, TheDemosKeyWindowLightsTheTileOfTheKeyItHoldsWhileChannelOneIsCharted)
{
    this->StartSession();
    auto* keys = new DemoPanel(this->frame, {this->board});
    keys->Show();
    wxToggleButton* key3 = nullptr;
    for (const auto& [name, control] : keys->Controls()) {
        if (name == "keys.key.3")
            key3 = wxDynamicCast(wxWindow::FindWindowById(control->GetId(), keys), wxToggleButton);
    }
    ASSERT_NE(key3, nullptr);
    const auto toggle = [key3](bool down) {
        key3->SetValue(down);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, key3->GetId());
        event.SetEventObject(key3);
        event.SetInt(down ? 1 : 0);
        key3->ProcessWindowEvent(event);
    };

    toggle(true);
    EXPECT_TRUE(this->LitAre({false, false, true, false}));
    toggle(false);
    EXPECT_TRUE(this->LitAre({false, false, false, false}));
    EXPECT_EQ(this->Panel().States().touches[2], 1u);
    EXPECT_EQ(this->probe->currentChannel().load(), 1) << "the demo's keys chart no other channel";
    keys->Destroy();
}

TYPED_TEST(KeyPanelTest, AClickOnATileChartsItsChannel)
{
    this->StartSession();
    const wxRect tile = this->Panel().TileRect(3);
    ASSERT_FALSE(tile.IsEmpty());
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(tile.GetPosition() + wxPoint(tile.width / 2, tile.height / 2));
    click.SetEventObject(&this->Panel());
    this->Panel().ProcessWindowEvent(click);

    EXPECT_EQ(this->probe->debugChanCombo()->GetSelection(), 2);
    // The serial reader may still hand over a few samples of the channel charted before.
    EXPECT_TRUE(WaitFor([&] {
        return this->board->CurrentChannelIndex() == 2 && this->probe->currentChannel() == 3 &&
               this->Panel().Charted() == 3;
    }));
    // The board streams the channel clicked; its key lights its tile.
    this->board->PressKey(2);
    EXPECT_TRUE(this->LitAre({false, false, true, false}));
}

} // namespace
