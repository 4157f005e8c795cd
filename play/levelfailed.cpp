#include "play/levelfailed.h"

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "play/StuntProgress.h"
#include "play/TK_GameController.h"
#include "play/Wallet.h"

SD_REGISTER(levelfailed)

namespace {
// A player's own track pays no cash (its coins are the player's to place).
bool playingOwnTrack() {
    const Custom* game = Custom::instance.get();
    return game && game->chosenRecord;
}
}  // namespace

void levelfailed::onEnable() {
    // Each showing pays the run's coins and may double them once.
    doubled = false;
    levelfailed1();
    const int collected = engine().prefs().getInt("coinscount");
    tk::setActive(doubleButton, collected > 0 && !playingOwnTrack());
}

void levelfailed::levelfailed1() {
    sd::PreferenceStore& prefs = engine().prefs();
    if (playingOwnTrack()) {
        tk::setLabel(levelfailecoins, "0");
        return;
    }
    const int collected = prefs.getInt("coinscount");
    prefs.setInt("coins", tk::addAmounts(prefs.getInt("coins"), collected, "coins"));
    tk::setLabel(levelfailecoins, std::to_string(collected));
}

void levelfailed::double_coins1() { tk::requestRewardVideo(engine(), "Double_Cash"); }

void levelfailed::double_failed() {
    // The label then shows twice the coins; a second video would pay them a third time.
    if (doubled) {
        sd::logWarning("levelfailed: this run's coins were doubled already; nothing more is paid");
        return;
    }
    if (playingOwnTrack()) return;
    doubled = true;
    tk::setActive(doubleButton, false);
    sd::PreferenceStore& prefs = engine().prefs();
    const int collected = prefs.getInt("coinscount");
    prefs.setInt("coins", tk::addAmounts(prefs.getInt("coins"), collected, "coins"));
    tk::setLabel(levelfailecoins, std::to_string(tk::multiplyAmounts(collected, 2, "coinscount")));
}

void levelfailed::skip_level() { tk::requestRewardVideo(engine(), "Skip_Level"); }

void levelfailed::level_skip() {
    sd::PreferenceStore& prefs = engine().prefs();
    // A player's own track is no step of the level series: a skip plays it again.
    if (playingOwnTrack()) {
        if (TK_GameController* gc = TK_GameController::instance.get()) gc->restart();
        return;
    }
    // Skipping moves on as a clear does: past the last regular level comes a random one, never
    // the endless track (which has no finish, so stunt mode would never complete).
    prefs.setInt("stuntLevels", tk::nextStuntLevel(prefs.getInt("stuntLevels"), engine().random()));
    if (TK_GameController* gc = TK_GameController::instance.get()) gc->restart();
}
