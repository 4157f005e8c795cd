/*
 * Writes the balance key once at start, then polls it every frame, so the label needs no change
 * event.
 */
#include "state/CoinsAmount.h"

#include "platform/prefs/PreferenceStore.h"
#include "state/WalletLabel.h"

SD_REGISTER(CoinsAmount)

void CoinsAmount::start() {
    auto& prefs = engine().prefs();
    prefs.setInt("GoldAmount", prefs.getInt("GoldAmount"));
}

void CoinsAmount::update() {
    showBalance(CashAmount, engine().prefs().getInt("GoldAmount"), *this, "CashAmount", warned_);
}
