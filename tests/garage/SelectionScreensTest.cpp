// The two TK car selection screens on a small fixture: unlock routes by precedence, prices,
// the arrows by the place in the roster, stepping through the roster, the video route, and
// what play and back do on each screen.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdCalls.h"
#include "garage/TK_PlayerSelection.h"
#include "garage/playerSelection11.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/TK_SaveData.h"

using namespace sd;

namespace {

// Describes how one car can be unlocked and at what price. Tests pass a list of these to
// SelectionFixture, which builds a selection scene with one car per entry and runs a frame. They
// then call the screen's methods directly and check the visible objects, the stored ownership and
// the balances. Most tests run for both screen types, and the last three cover what only one of
// them does.
struct Routes {
    bool coins = false, gems = false, video = false;
    int price = 0;
};

template <class Screen>
struct SelectionFixture {
    Engine engine;
    Screen* screen = nullptr;
    // Holds the built objects by name, so a test can also inspect hidden ones. These pointers and
    // screen belong to the selection scene and must not be used once another scene has replaced
    // it.
    std::map<std::string, GameObject*> ui;

    explicit SelectionFixture(std::vector<Routes> roster, int current = 0) {
        engine.setPrefs(PreferenceStore::inMemory());
        engine.registerScene("Here", [](Scene&) {});
        engine.registerScene("TK_MainMenu", [](Scene& s) { s.create("Menu"); });
        engine.registerScene("TK_LevelSelection", [](Scene& s) { s.create("Levels"); });
        // The builder captures this and fills screen and ui when the scene loads, so the fixture
        // must stay at its address. The roster is copied because the builder is kept beyond the
        // constructor.
        engine.registerScene("TK_PlayerSelection", [this, roster, current](Scene& s) { build(s, roster, current); });
        engine.loadScene("TK_PlayerSelection");
        engine.frame();
    }

    void build(Scene& s, const std::vector<Routes>& roster, int current) {
        screen = &s.create("Screen").template addComponent<Screen>();
        screen->current = current;
        auto& e = screen->Selection_UI;
        // Both helpers create an object and enter it in ui; they differ in the reference they
        // return, a Button here and the plain object below.
        auto button = [&](const char* name) {
            GameObject& g = s.create(name);
            ui[name] = &g;
            return Ref<Button>(&g.addComponent<Button>());
        };
        auto object = [&](const char* name) {
            GameObject& g = s.create(name);
            ui[name] = &g;
            return Ref<GameObject>(&g);
        };
        e.PlayBtn = button("Play");
        e.BuyButton = button("Buy");
        e.buywithGems = button("Gems");
        e.buywithWatchVideo = button("Video");
        e.NextBtn = object("Next");
        e.PrevBtn = object("Prev");
        e.priceObject = object("PricePanel");
        e.customizedButton = object("Customize");
        e.LoadingScreen = object("Loading");
        // Starts hidden, so that seeing it later proves that play or back has raised it.
        ui["Loading"]->setActive(false);
        GameObject& price = s.create("Price");
        ui["Price"] = &price;
        e.playerPrice = Ref<Text>(&price.addComponent<Text>());
        for (size_t i = 0; i < roster.size(); ++i) {
            PlayerAttributes p;
            // IDs start at 1 while list positions start at 0: the car at index 1 is stored under
            // "UnlockedPlayer2".
            p.playerID = static_cast<int>(i) + 1;
            p.PlayerObject = object(("Car " + std::to_string(i)).c_str());
            // Only the first car starts owned. The others stay locked until a purchase is stored.
            p.Locked = i != 0;
            p.UnlockThroughCoins = roster[i].coins;
            p.UnlockThroughGems = roster[i].gems;
            p.UnlockThroughWatchVideo = roster[i].video;
            // CoinsPrice is the one price for both currencies: a gems car with price 40 costs 40
            // gems.
            p.CoinsPrice = roster[i].price;
            screen->Players.push_back(p);
        }
        // The branch is discarded at compile time for the other screen type, which therefore needs
        // no such field.
        if constexpr (std::is_same_v<Screen, TK_PlayerSelection>) screen->ifCustomization = true;
    }

    // at() throws for a misspelt name, where operator[] would insert a null pointer.
    bool shown(const std::string& name) { return ui.at(name)->activeSelf(); }
    std::string price() { return ui.at("Price")->getComponent<Text>()->text; }
    // Gives an empty string for a car that was never bought.
    std::string owned(int id) { return engine.prefs().getString("UnlockedPlayer" + std::to_string(id)); }
};

using Both = ::testing::Types<TK_PlayerSelection, playerSelection11>;
// Empty on purpose: the typed suite needs a default-constructible fixture, while SelectionFixture
// takes a roster, so each test builds its own.
template <class T>
class Selection : public ::testing::Test {};
TYPED_TEST_SUITE(Selection, Both);

}  // namespace

TYPED_TEST(Selection, ArrowsFollowThePlaceInTheRosterAndNextPreviousStepThroughIt) {
    {
        SelectionFixture<TypeParam> one({{}}, 0);
        EXPECT_FALSE(one.shown("Prev"));
        EXPECT_TRUE(one.shown("Next")) << "a one-car roster at index 0 still shows next";
    }
    // Starts on the last of three cars, where only the previous arrow may show.
    SelectionFixture<TypeParam> f({{}, {true, false, false, 500}, {false, true, false, 40}}, 2);
    EXPECT_TRUE(f.shown("Prev"));
    EXPECT_FALSE(f.shown("Next"));
    EXPECT_TRUE(f.shown("Car 2"));
    EXPECT_FALSE(f.shown("Car 0"));
    f.screen->Next();  // nothing beyond the end
    EXPECT_EQ(f.screen->current, 2);
    f.screen->Previous();
    EXPECT_EQ(f.screen->current, 1);
    EXPECT_TRUE(f.shown("Car 1"));
    EXPECT_FALSE(f.shown("Car 2"));
    EXPECT_EQ(f.price(), "500");
    EXPECT_TRUE(f.shown("Next"));
    EXPECT_TRUE(f.shown("Prev"));
    // The first call goes from index 1 to 0; the second finds nothing before it and changes
    // nothing.
    f.screen->Previous();
    f.screen->Previous();
    EXPECT_EQ(f.screen->current, 0);
    EXPECT_TRUE(f.shown("Play")) << "car 0 keeps its editor value: owned";
}

TYPED_TEST(Selection, BuyingTakesTheFirstRouteAndExactlyThePriceLeavesNothing) {
    struct Case {
        Routes routes;
        int coins, gems;
        bool granted;
        int coinsAfter, gemsAfter;
    };
    // The route is chosen by what the car offers, not by what the player can pay: with 299 coins
    // against a price of 300 the purchase fails, although 1000 gems would cover it. A balance
    // equal to the price is enough, and a refused purchase takes nothing from either balance.
    const Case cases[] = {
        {{true, true, false, 300}, 300, 1000, true, 0, 1000},  // coins win over gems
        {{true, true, false, 300}, 299, 1000, false, 299, 1000},
        {{false, true, false, 40}, 0, 40, true, 0, 0},
        {{false, true, false, 40}, 5000, 39, false, 5000, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "coins " << c.coins << " gems " << c.gems);
        // A new fixture for each case brings an empty preference store, so a purchase from the
        // case before cannot count here.
        SelectionFixture<TypeParam> f({{}, c.routes}, 1);
        TK_SaveData::Instance().Coins(c.coins);
        TK_SaveData::Instance().Gems(c.gems);
        EXPECT_FALSE(f.shown("Play"));
        EXPECT_TRUE(f.shown("PricePanel"));
        f.screen->buyPlayer();
        EXPECT_EQ(f.owned(2), c.granted ? "Purchased" : "");
        EXPECT_EQ(TK_SaveData::Instance().Coins(), c.coinsAfter);
        EXPECT_EQ(TK_SaveData::Instance().Gems(), c.gemsAfter);
        EXPECT_EQ(f.shown("Play"), c.granted) << "the play button shows at once";
        EXPECT_EQ(f.shown("PricePanel"), !c.granted);
    }
}

TYPED_TEST(Selection, TheVideoRouteGrantsOnlyWhenTheMediatorPaysIt) {
    SelectionFixture<TypeParam> f({{}, {false, false, true, 0}}, 1);
    f.screen->buyPlayer();  // no mediator: nothing happens
    EXPECT_EQ(f.owned(2), "");
    // A device the ad networks refuse gets its reward at once: the simplest paying mediator.
    f.engine.template service<Device>().setOperatingSystem("Android OS 8.1.0 / API-27");
    f.engine.template service<Device>().setSystemMemorySize(1536);
    f.engine.activeScene()->create("Ads").template addComponent<AdCalls>();
    // Gives the new ad component a frame to start before the purchase asks for it.
    f.engine.frame();
    f.screen->buyPlayer();
    EXPECT_EQ(f.owned(2), "Purchased");
    EXPECT_TRUE(f.shown("Play"));
}

TEST(TK_PlayerSelection, ShowsTheRouteButtonsAndTheCustomizationLinkByOwnership) {
    // Car 1 offers both gems and video and car 2 only video, so one step through the roster shows
    // the precedence and then the video button.
    SelectionFixture<TK_PlayerSelection> f({{}, {false, true, true, 60}, {false, false, true, 0}}, 1);
    EXPECT_TRUE(f.shown("Gems"));
    EXPECT_FALSE(f.shown("Video")) << "gems come before the video route";
    EXPECT_FALSE(f.shown("Buy"));
    EXPECT_FALSE(f.shown("Customize"));
    f.screen->Next();
    EXPECT_TRUE(f.shown("Video"));
    EXPECT_FALSE(f.shown("Gems"));
    f.screen->buyWithWatchVideo();
    EXPECT_EQ(f.owned(3), "Purchased");
    // Ownership swaps the buttons: the customization link appears and the unlock route disappears.
    EXPECT_TRUE(f.shown("Customize"));
    EXPECT_FALSE(f.shown("Video"));
    // Index 0's lock is the editor's, whatever the store holds.
    f.engine.prefs().setString("UnlockedPlayer1", "nope");
    f.screen->checkPlayerPurchasing();
    EXPECT_FALSE(f.screen->Players[0].Locked);
}

TEST(TK_PlayerSelection, PlayLoadsTheNextSceneAndBackThePreviousOne) {
    {
        // The inner block destroys this fixture and its engine before the second one is built.
        SelectionFixture<TK_PlayerSelection> f({{}, {}}, 1);
        f.engine.prefs().setString("UnlockedPlayer2", "Purchased");
        f.screen->PlayLevel();
        // The selection is stored as the list index, here 1, and not as the player ID 2.
        EXPECT_EQ(f.engine.prefs().getInt("selectedPlayer"), 1);
        EXPECT_TRUE(f.shown("Loading"));
        // Without a running load the loop below would prove nothing, so the test stops here if
        // there is none.
        ASSERT_TRUE(f.screen->async);
        // The load takes several frames. The loop ends as soon as the scene has changed, and the
        // limit of six keeps a stuck load from hanging the test.
        for (int i = 0; i < 6 && f.engine.activeSceneName() != "TK_LevelSelection"; ++i) f.engine.frame();
        EXPECT_EQ(f.engine.activeSceneName(), "TK_LevelSelection");
    }
    SelectionFixture<TK_PlayerSelection> f({{}}, 0);
    // Going back needs no background load: a single frame is enough for the menu to be active.
    f.screen->BackBtn();
    f.engine.frame();
    EXPECT_EQ(f.engine.activeSceneName(), "TK_MainMenu");
}

TEST(playerSelection11, PlayAndBackOnlyRaiseTheLoadingScreen) {
    SelectionFixture<playerSelection11> f({{}, {false, true, false, 10}}, 1);
    EXPECT_FALSE(f.shown("Gems")) << "the reduced screen offers the coins route only";
    // Steps back to the owned car at index 0, so that play is called on a car the player has.
    f.screen->Previous();
    f.screen->PlayLevel();
    EXPECT_EQ(f.engine.prefs().getInt("selectedPlayer"), 0);
    EXPECT_TRUE(f.shown("Loading"));
    // Five frames give a scene change time to happen, which makes the unchanged scene name
    // meaningful.
    f.engine.runFrames(5);
    EXPECT_EQ(f.engine.activeSceneName(), "TK_PlayerSelection");
    // Hidden again by hand, because otherwise the panel raised by play would satisfy the check on
    // back.
    f.ui.at("Loading")->setActive(false);
    f.screen->BackBtn();
    EXPECT_TRUE(f.shown("Loading"));
    f.engine.runFrames(5);
    EXPECT_EQ(f.engine.activeSceneName(), "TK_PlayerSelection");
}
