/*
 * Moves between menu panels by switching objects on and off, and ties them to stored flags,
 * rewarded videos and the gameplay scene. A reward makes a round trip: OpenModeReardVideo or
 * rewardCash sends out a tag, and onReward receives a tag when a video completes, while the panel
 * is enabled. The tag then selects a mode flag to store or gold to pay. Lock overlays are not
 * changed by the reward directly; checkMode derives them from the stored flags, at start and after
 * each unlock.
 */
#include "frontend/MainPanel.h"

#include "ads/AdCalls.h"
#include "frontend/SceneLoading.h"
#include "platform/car/CarComponents.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "play/Wallet.h"

SD_REGISTER(MainPanel)

namespace {
// The store addresses; settings rather than code in a shipped game.
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
constexpr const char* kDeveloperPage = "https://play.google.com/store/apps/developer?id=";
constexpr const char* kPublisherId = "stuntdrive";
}  // namespace

void MainPanel::describe(sd::Describe<MainPanel>& d) {
    d.field("mainmenu", &MainPanel::mainmenu)
        .field("loading", &MainPanel::loading)
        .field("carselection", &MainPanel::carselection)
        .field("Levelselection", &MainPanel::Levelselection)
        .field("store", &MainPanel::store)
        .field("exit", &MainPanel::exit)
        .field("setting", &MainPanel::setting)
        .field("modeSelection", &MainPanel::modeSelection)
        .field("Modes", &MainPanel::Modes)
        .field("cash", &MainPanel::cash)
        .field("pricetxt", &MainPanel::pricetxt)
        .field("active_car", &MainPanel::active_car)
        .field("freeGold", &MainPanel::freeGold)
        .op("OpenModeReardVideo", &MainPanel::OpenModeReardVideo)
        .op("UnlockMode", &MainPanel::UnlockMode)
        .op("checkMode", &MainPanel::checkMode)
        .op("ModeSel", &MainPanel::ModeSel)
        .op("Play_Game", &MainPanel::Play_Game)
        .op("Back", &MainPanel::Back)
        .op("back2carSelection", &MainPanel::back2carSelection)
        .op("GoToLevelSel", &MainPanel::GoToLevelSel)
        .op("Back2Mods", &MainPanel::Back2Mods)
        .op("shop", &MainPanel::shop)
        .op("shopPanel", &MainPanel::shopPanel)
        .op("BackMainMenu", &MainPanel::BackMainMenu)
        .op("Exit", &MainPanel::Exit)
        .op("No", &MainPanel::No)
        .op("Yes", &MainPanel::Yes)
        .op("More_Games", &MainPanel::More_Games)
        .op("Rate_Us", &MainPanel::Rate_Us)
        .op("OpenLink", &MainPanel::OpenLink)
        .op("rewardCash", &MainPanel::rewardCash)
        .op("GiveCash", &MainPanel::GiveCash)
        .op("slect_color", &MainPanel::slect_color);
}

// The subscription binds this object, so it lasts from enable to disable and the token is kept to
// end it.
void MainPanel::onEnable() {
    rewardToken_ = AdCalls::add_OnRewardCompleted(*this, &MainPanel::onReward);
}

void MainPanel::onDisable() {
    if (rewardToken_) AdCalls::remove_OnRewardCompleted(rewardToken_);
    // Clearing the token makes a second disable do nothing.
    rewardToken_ = {};
}

void MainPanel::onReward(const std::string& tag) {
    // Both steps can follow without a branch because UnlockMode ignores tags it does not know:
    // "bomb" acts in the first step alone, "cash" in the second alone.
    UnlockMode(tag);
    // The shop's free-gold video: the mediator's dispatch pays nothing for "cash", so the
    // panel pays it here rather than leave the player with a video that grants nothing.
    if (tag == "cash") GiveCash(freeGold);
}

void MainPanel::start() {
    auto& prefs = engine().prefs();
    // Writes the balance back unchanged, which leaves the key present even if it was never stored.
    prefs.setInt("GoldAmount", prefs.getInt("GoldAmount"));
    // A request left in the preferences to open straight on the level selection. GoToLevelSel
    // resets it to 0, so it works once.
    if (prefs.getInt("gotolevel") == 1) GoToLevelSel();
    // Stored before checkMode runs, so the stunt overlay is hidden at this start without a video.
    prefs.setInt("stuntmode", 1);
    checkMode();
}

// Refreshed every frame, so a change of `cash` needs no call to show up.
void MainPanel::update() { tk::setLabel(pricetxt, std::to_string(cash)); }

// Without a mediator in the scene no ad is requested and the calling handler carries on as usual.
void MainPanel::interstitial() {
    if (AdMediator* ads = tk::findAdMediator(engine())) ads->Unity_Admob();
}

void MainPanel::OpenModeReardVideo(std::string mode) { tk::requestRewardVideo(engine(), mode); }

void MainPanel::UnlockMode(std::string rewardtype) {
    auto& prefs = engine().prefs();
    if (rewardtype == "police")
        prefs.setInt("policemode", 1);
    else if (rewardtype == "bomb")
        prefs.setInt("bombmode", 1);
    else if (rewardtype == "stunt")
        prefs.setInt("stuntmode", 1);
    else
        return;
    // Reached when a flag was written; an unknown tag has returned above and leaves the overlays
    // alone.
    checkMode();
}

// Hides overlays and never shows one, so an overlay whose flag is not 1 keeps the state it has.
// The size check allows a shorter list: with two entries hide(2) does nothing. The indices are
// positions in `Modes`, so the order of that list in the scene matters.
void MainPanel::checkMode() {
    auto& prefs = engine().prefs();
    auto hide = [this](size_t i) {
        if (i < Modes.size()) tk::setActive(Modes[i], false);
    };
    if (prefs.getInt("policemode") == 1) hide(0);
    if (prefs.getInt("stuntmode") == 1) hide(2);
    if (prefs.getInt("bombmode") == 1) hide(1);
}

// The number is stored ahead of the branch, so "mode" is up to date on both paths. Each path also
// sets the handling profile, so an earlier choice does not linger: after mode 4 has set Fun,
// picking mode 1 sets Simulator.
void MainPanel::ModeSel(int num) {
    sd::Engine& e = engine();
    e.prefs().setInt("mode", num);
    auto& settings = e.service<sd::CarSystem>().settings;
    if (num == 4) {
        settings.behavior = sd::car::HandlingProfile::Fun;
        tk::reportEvent(e, "stuntmode");
        interstitial();
        return;
    }
    loadThroughLoadingScene(e, "Gameplay");
    settings.behavior = sd::car::HandlingProfile::Simulator;
}

void MainPanel::Play_Game() {
    tk::setActive(carselection, true);
    tk::setActive(mainmenu, false);
    interstitial();
}

void MainPanel::Back() {
    tk::setActive(mainmenu, true);
    tk::setActive(carselection, false);
}

void MainPanel::back2carSelection() {
    tk::setActive(modeSelection, false);
    tk::setActive(carselection, false);
}

void MainPanel::GoToLevelSel() {
    tk::setActive(Levelselection, true);
    tk::setActive(mainmenu, false);
    engine().prefs().setInt("gotolevel", 0);
}

void MainPanel::Back2Mods() {
    tk::setActive(Levelselection, false);
    tk::setActive(modeSelection, true);
}

// Opens the shop with the main menu still active, while shopPanel replaces the menu. BackMainMenu
// suits both, since it sets the two objects outright instead of toggling them.
void MainPanel::shop() {
    tk::setActive(store, true);
    tk::setActive(mainmenu, true);
}

void MainPanel::shopPanel() {
    tk::setActive(mainmenu, false);
    tk::setActive(store, true);
}

void MainPanel::BackMainMenu() {
    tk::setActive(mainmenu, true);
    tk::setActive(store, false);
}

// Quits nothing yet: No reverses this panel switch, and Yes ends the game.
void MainPanel::Exit() {
    tk::setActive(exit, true);
    tk::setActive(mainmenu, false);
    interstitial();
}

void MainPanel::No() {
    tk::setActive(exit, false);
    tk::setActive(mainmenu, true);
}

void MainPanel::Yes() { engine().service<sd::Device>().quit(); }

void MainPanel::More_Games() {
    tk::openInBrowser(engine(), std::string(kDeveloperPage) + kPublisherId);
}

void MainPanel::Rate_Us() {
    tk::openInBrowser(engine(),
                      std::string(kStorePage) + engine().service<sd::Device>().identifier());
}

void MainPanel::OpenLink(std::string link) {
    // Reported before the browser is opened and may take the foreground.
    tk::reportEvent(engine(), "MMAdClicked");
    tk::openInBrowser(engine(), link);
}

// The tag has to match the one onReward compares with, or the finished video pays no gold.
void MainPanel::rewardCash() { tk::requestRewardVideo(engine(), "cash"); }

// Adds to the stored balance instead of replacing it: 200 in store and the default video reward of
// 500 give 700.
void MainPanel::GiveCash(int amount) {
    auto& prefs = engine().prefs();
    prefs.setInt("GoldAmount", tk::addAmounts(prefs.getInt("GoldAmount"), amount, "GoldAmount"));
}

// Asks for an ad and nothing more; no colour is read or stored here.
void MainPanel::slect_color() { interstitial(); }
