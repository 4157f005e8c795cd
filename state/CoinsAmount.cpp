/*
 * Stores "GoldAmount" once at start, then redraws it every frame through the checked read.
 */
#include "state/CoinsAmount.h"

#include "platform/prefs/PreferenceStore.h"
#include "state/StoredIndex.h"
#include "state/WalletLabel.h"

SD_REGISTER(CoinsAmount)

void CoinsAmount::start() {
    auto& prefs = engine().prefs();
    // This read is unchecked; a negative value is written back as it is and repaired by the first
    // update.
    prefs.setInt("GoldAmount", prefs.getInt("GoldAmount"));
}

void CoinsAmount::update() {
    showBalance(CashAmount, checkedWallet(engine().prefs(), "GoldAmount", "CoinsAmount"), *this,
                "CashAmount", warned_);
}
