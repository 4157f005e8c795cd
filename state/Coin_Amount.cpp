/*
 * Redraws the label every frame from a checked read, so a negative "GoldAmount" is repaired before
 * it is shown.
 */
#include "state/Coin_Amount.h"

#include "platform/prefs/PreferenceStore.h"
#include "state/StoredIndex.h"
#include "state/WalletLabel.h"

SD_REGISTER(Coin_Amount)

void Coin_Amount::update() {
    showBalance(CashAmount, checkedWallet(engine().prefs(), "GoldAmount", "Coin_Amount"), *this,
                "CashAmount", warned_);
}
