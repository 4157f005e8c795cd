/*
 * Listens to the cash notification while enabled and redraws the label from the store each time it
 * is raised.
 */
#include "state/cashUpdate.h"

#include "platform/prefs/PreferenceStore.h"
#include "state/GamePlayDataManager.h"
#include "state/StoredIndex.h"
#include "state/WalletLabel.h"

SD_REGISTER(cashUpdate)

void cashUpdate::onEnable() {
    subscription_ = GamePlayDataManager::onPurchaseCar.add(*this, &cashUpdate::updateCash);
}

void cashUpdate::onDisable() {
    GamePlayDataManager::onPurchaseCar.remove(subscription_);
    // With the token emptied, a second onDisable removes nothing.
    subscription_ = {};
}

void cashUpdate::updateCash(int) {
    showBalance(CashText, checkedWallet(engine().prefs(), "Cash", "cashUpdate"), *this, "CashText",
                warned_);
}
