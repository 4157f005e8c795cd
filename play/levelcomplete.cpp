#include "play/levelcomplete.h"

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "play/Wallet.h"

SD_REGISTER(levelcomplete)

void levelcomplete::start() {
    instance = sd::Ref<levelcomplete>(this);
    CompletePanelRewards::instance = this;
    // Pays only once the run controller's complete sequence has run.
    if (Custom* game = Custom::instance.get(); game && game->wing) levelcompletefunc();
}

// Stops at the shorter of count and the list, so a panel with fewer stars is fine.
void levelcomplete::showStars(size_t count) {
    for (size_t i = 0; i < count && i < stars.size(); ++i) tk::setActive(stars[i], true);
}

void levelcomplete::levelcompletefunc() {
    sd::PreferenceStore& prefs = engine().prefs();
    const int collected = prefs.getInt("coinscount");
    tk::setLabel(coinsCollected, std::to_string(collected));
    const int respawnsUsed = prefs.getInt("failtime");
    showStars(respawnsUsed == 0 ? 3 : respawnsUsed == 1 ? 2 : 1);
    Custom* game = Custom::instance.get();
    if (game && game->chosenRecord) {
        // A player's own track pays no cash: its coins are the player's to place, so a short
        // track full of them would mint money with every run.
        levelreward = 0;
        tk::setActive(game->double_cash_btn, false);
        tk::setLabel(levelcomCoins, "0");
        return;
    }
    levelreward = engine().random().range(1000, 1500);
    if (collected != 0)
        levelreward = tk::multiplyAmounts(
            levelreward, respawnsUsed == 0 ? collected : collected / 2, "levelreward");
    const int coins = tk::addAmounts(prefs.getInt("coins"), levelreward, "coins");
    prefs.setInt("coins", tk::addAmounts(coins, collected, "coins"));
    tk::setLabel(levelcomCoins, std::to_string(levelreward));
}

void levelcomplete::double_coins() { tk::requestRewardVideo(engine(), "Double Cash"); }

void levelcomplete::double_cash() {
    // The panel shows the payment doubled: a second video would pay a third time while the
    // label still says twice. The offer is used up once it has paid.
    if (doubled_) {
        sd::logWarning(
            "levelcomplete: this run's payment was doubled already; nothing more is paid");
        return;
    }
    doubled_ = true;
    if (Custom* game = Custom::instance.get()) tk::setActive(game->double_cash_btn, false);
    sd::PreferenceStore& prefs = engine().prefs();
    prefs.setInt("coins", tk::addAmounts(prefs.getInt("coins"), levelreward, "coins"));
    tk::setLabel(levelcomCoins, std::to_string(tk::multiplyAmounts(levelreward, 2, "levelreward")));
}
