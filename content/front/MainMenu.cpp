/*
 * Builds the main menu scene: the showroom behind a canvas that holds the menu content, its
 * dialogues, a loading overlay and the consent panel. The content starts hidden and the consent
 * panel is given a reference to it, to reveal it on agreement. Buttons name the operation they
 * call on the MainMenu2 component, and those that open a dialogue pass the dialogue's object
 * along. For that reason the buttons are made first and wired once the dialogues exist, and the
 * component's own references are filled in at the end.
 */
#include "content/front/FrontLook.h"
#include "content/front/FrontScenes.h"
#include "content/front/RewardPanels.h"
#include "content/front/SettingsLook.h"
#include "content/garage/Showroom.h"
#include "content/menu/MainMenuScene.h"
#include "frontend/MainMenu2.h"
#include "frontend/PrivacyPolicy.h"
#include "frontend/checkok.h"
#include "frontend/firsttime.h"

namespace content {

using sd::Color;
using sd::GameObject;
using Obj = sd::Ref<GameObject>;
using namespace content::front;

namespace {

// Wraps an object as the argument of a button's call; the cast drops the typed reference to its
// RefBase, the form handed to the Value.
sd::Value objectArg(GameObject& g) { return sd::Value(static_cast<sd::RefBase>(Obj(&g))); }

// A dialogue's close button: the click, then every dialogue hidden.
void closeButton(sd::Scene& s, GameObject& parent, sd::Vec2 pos, const std::string& caption, MainMenu2& menu,
                 Color color = kQuiet) {
    sd::Button& b = button(s, parent, "Close", pos, {300, 100}, caption, &menu, "playBtnSound", color);
    b.onClick.add(menu, "InitializeUI");
    // The back key then does what this button does, so a dialogue closes by key as well as by
    // click.
    ui::goesBack(b);
}

// The consent panel over the whole menu, shown until the player has agreed.
GameObject& privacyPanel(sd::Scene& s, GameObject& parent, GameObject& game) {
    GameObject& panel = ui::panel(s, parent, "PrivacyPolicy", kBackdrop);
    auto& policy = panel.addComponent<PrivacyPolicy>();
    // The menu content has to be built before this panel, since the reference to it is taken here.
    policy.Game = Obj(&game);
    GameObject& c = card(s, panel, "Card", {0, 0}, {1300, 820});
    ui::label(s, c, "Title", {0, 320}, {1100, 110}, "Welcome to Stunt Drive", 72);
    sd::Text& body = ui::label(s, c, "Body", {0, 170}, {1100, 200},
                               "We show ads to keep the game free. The ad networks may use your device's "
                               "advertising id. Please read our privacy policy and agree to continue.",
                               40, kSubtle);
    body.alignment = sd::TextAnchor::MiddleCenter;
    button(s, c, "ReadPolicy", {0, -15}, {560, 90}, "Read the privacy policy", &policy, "OnClickPrivayButton", kQuiet);
    sd::Toggle& tick = tickBox(s, c, "Accept", {-470, -145}, "I have read and accept the privacy policy");
    sd::Button& cont = button(s, c, "Continue", {200, -300}, {360, 110}, "Continue", &policy, "OnClickContinueButton",
                              kAccent);
    // Continue starts out not clickable, so agreement can't be given before the box is ticked; the
    // checkok on the tick box receives this button below.
    cont.interactable = false;
    button(s, c, "Quit", {-250, -300}, {300, 110}, "Quit", &policy, "OnClickQuitButton", kQuiet);
    tick.gameObject().addComponent<checkok>().button1 = Obj(&cont.gameObject());
    return panel;
}

}  // namespace

void buildMainMenu(sd::Scene& s) {
    auto& menu = openScreen<MainMenu2>(s, "MainMenu");
    menu.NextScene = Scenes::TK_PlayerSelection;
    // Lives on an object of its own, outside the canvas; its privacypolicy reference is set near
    // the end, when the panel exists.
    auto& first = s.create("FirstTime").addComponent<firsttime>();

    // Behind the menu: the player's car in the showroom, the orbit camera turning round it.
    addMenuShowroom(s);
    GameObject& c = ui::canvas(s);
    // At 0.35 alpha the backdrop only tints the showroom, and with raycastTarget off it lets
    // clicks through to what lies behind.
    ui::panel(s, c, "Background", Color(kBackdrop.r, kBackdrop.g, kBackdrop.b, 0.35f)).getComponent<sd::Image>()->raycastTarget = false;

    // ---- The menu content, revealed once the player has agreed to the privacy policy. ------
    GameObject& game = ui::panel(s, c, "Game", Color::clear(), false);
    walletBar(s, game);
    ui::label(s, game, "Title", {0, 300}, {1500, 180}, "STUNT DRIVE", 140);
    ui::label(s, game, "Tagline", {0, 190}, {1500, 70}, "Stunts on roads in the sky", 46, kSubtle);
    button(s, game, "Play", {0, 20}, {520, 170}, "PLAY", &menu, "PlayBtn", kAccent);
    addOtherGamesButton(s, game);
    struct Entry {
        const char* name;
        const char* caption;
        const char* op;
    };
    GameObject& row = ui::box(s, game, "Buttons", {0, -190}, {1600, 120});
    // The order matters: the code below picks entries by index, 2 and 3 as links and 0, 1 and 4 as
    // dialogue openers. The op is read from here only for the links, because DialogueOpen also
    // needs the dialogue as its argument.
    const Entry entries[] = {{"Settings", "Settings", "DialogueOpen"}, {"Shop", "Shop", "DialogueOpen"},
                             {"RateUs", "Rate us", "rateus"},         {"MoreGames", "More games", "moregames"},
                             {"Exit", "Exit", "DialogueOpen"}};
    std::vector<sd::Button*> rowButtons;
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        // Centres run -620, -310, 0, 310, 620, so five buttons 280 wide sit evenly about the
        // middle with gaps of 30.
        float x = -620.0f + 310.0f * static_cast<float>(i);
        // Made without a target, so no call is wired yet; the pointer is kept to add the calls
        // later.
        rowButtons.push_back(&button(s, row, e.name, {x, 0}, {280, 110}, e.caption, nullptr, ""));
    }
    // The links play the click as well as opening the page.
    for (size_t i : {2u, 3u}) {
        rowButtons[i]->onClick.add(menu, "playBtnSound");
        rowButtons[i]->onClick.add(menu, entries[i].op);
    }
    GameObject& volume = ui::box(s, game, "Volume", {0, -380}, {1000, 90});
    ui::label(s, volume, "Title", {-390, 0}, {220, 80}, "Volume", 44).alignment = sd::TextAnchor::MiddleLeft;
    // The front:: qualifier is needed: the variable being declared is also called slider and would
    // hide the function inside its own initializer.
    sd::Slider& slider = front::slider(s, volume, "Slider", {110, 0}, {700, 44}, &menu, "updateSoundVolume");
    menu.soundVolume = sd::Ref<sd::Slider>(&slider);

    // ---- Dialogues. -------------------------------------------------------------------
    GameObject& settings = ui::panel(s, c, "SettingDialogue", kDim, false);
    GameObject& settingsCard = card(s, settings, "Card", {0, 0}, {1300, 760});
    ui::label(s, settingsCard, "Title", {0, 300}, {1000, 110}, "Settings", 72);
    // The pause panel builds the same rows on a graphics_chnager; here a TK_GraphicSetting on the
    // card receives them.
    auto& screen = settingsCard.addComponent<TK_GraphicSetting>();
    settingsRows(s, settingsCard, screen, 180);
    closeButton(s, settingsCard, {0, -290}, "Done", menu, kAccent);

    GameObject& shop = ui::panel(s, c, "Shop", kDim, false);
    GameObject& shopCard = card(s, shop, "Card", {0, 0}, {1200, 800});
    ui::label(s, shopCard, "Title", {0, 310}, {1000, 110}, "Shop", 72);
    walletBar(s, shopCard);
    // walletBar takes no position, so the bar is looked up by name and moved into the card, under
    // the title.
    shopCard.findChild("Wallet")->getComponent<sd::RectTransform>()->place({0, 190}, {560, 90});
    ui::label(s, shopCard, "Body", {0, 30}, {1000, 160},
              "Coins come from every level you finish and every coin you pick up on the way; gems "
              "from completed levels.",
              40, kSubtle);
    freeCoinsButton(s, shopCard, {0, -140});
    closeButton(s, shopCard, {0, -300}, "Close", menu, kAccent);

    // The row's Exit button only opens this question; the Quit button here is what calls the
    // menu's Exit.
    GameObject& exit = ui::panel(s, c, "ExitDialogue", kDim, false);
    GameObject& exitCard = card(s, exit, "Card", {0, 0}, {1000, 500});
    ui::label(s, exitCard, "Title", {0, 140}, {900, 110}, "Leave the game?", 68);
    ui::label(s, exitCard, "Body", {0, 30}, {900, 80}, "Your progress is saved.", 42, kSubtle);
    button(s, exitCard, "Yes", {200, -140}, {300, 110}, "Quit", &menu, "Exit", kDanger);
    closeButton(s, exitCard, {-200, -140}, "Stay", menu, kGood);

    // The dialogues exist now, so their openers can be wired. A click on Shop, for example, runs
    // DialogueOpen with the shop panel, and that panel's Close button runs InitializeUI.
    rowButtons[0]->onClick.add(menu, "DialogueOpen", objectArg(settings));
    rowButtons[1]->onClick.add(menu, "DialogueOpen", objectArg(shop));
    rowButtons[4]->onClick.add(menu, "DialogueOpen", objectArg(exit));
    // The back key on the main menu asks whether to leave the game.
    ui::goesBack(*rowButtons[4]);

    // ---- Rewards, the native-ad slot and the promotion window. ----------------------------
    GameObject& hourly = hourlyRewardDialogue(s, c, menu);
    GameObject& calendar = calendarDialogue(s, c, menu);
    // The reward buttons are children of the menu content, so they stay hidden with it until the
    // player has agreed; their dialogues hang on the canvas like the others.
    button(s, game, "HourlyReward", {490, 470}, {290, 90}, "Hourly reward", nullptr, "", kGood)
        .onClick.add(menu, "DialogueOpen", objectArg(hourly));
    button(s, game, "DailyReward", {785, 470}, {270, 90}, "Daily reward", nullptr, "", kAccent)
        .onClick.add(menu, "DialogueOpen", objectArg(calendar));
    // Also under the menu content rather than the canvas, which keeps the ad slot hidden until
    // then.
    nativeAdSlot(s, game, {810, -400});
    promotionWindowButton(s, game, {-790, -470}, menu);

    GameObject& loading = loadingOverlay(s, c, "LoadingScreen", false);

    GameObject& privacy = privacyPanel(s, c, game);
    first.privacypolicy = Obj(&privacy);

    // The two reward dialogues are not stored here; the functions that built them were given the
    // menu instead.
    menu.SettingDialogue = Obj(&settings);
    menu.ExitDialogue = Obj(&exit);
    menu.Shop = Obj(&shop);
    menu.LoadingScreen = Obj(&loading);
    // This is the wallet at the top of the menu, not the shop's copy. The path must match the
    // names walletBar gives its objects, as the results are used without a check.
    menu.totalCoins = sd::Ref<sd::Text>(game.findChild("Wallet/Coins/Amount")->getComponent<sd::Text>());
}

}  // namespace content
