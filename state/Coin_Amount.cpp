/*
 * Polls the store every frame, so a changed balance shows without any event.
 */
#include "state/Coin_Amount.h"

#include "platform/prefs/PreferenceStore.h"
#include "state/WalletLabel.h"

SD_REGISTER(Coin_Amount)

void Coin_Amount::update() {
    showBalance(CashAmount, engine().prefs().getInt("GoldAmount"), *this, "CashAmount", warned_);
}
