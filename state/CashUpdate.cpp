#include "state/CashUpdate.h"

#include "state/WalletLabel.h"

SD_REGISTER(CashUpdate)

void CashUpdate::awake() { database = sd::Ref<TK_SaveData>(TK_SaveData::Instance()); }

void CashUpdate::onEnable() {
    if (cash)
        subscription_ = TK_SaveData::add_allCashUpdate(*this, &CashUpdate::updateCash);
    else if (gems)
        subscription_ = TK_SaveData::add_allGemsUpdate(*this, &CashUpdate::updateCash);
}

void CashUpdate::onDisable() {
    // Removed by token from whichever event it joined, even if the flags changed meanwhile.
    if (!subscription_) return;
    if (!TK_SaveData::remove_allCashUpdate(subscription_))
        TK_SaveData::remove_allGemsUpdate(subscription_);
    subscription_ = {};
}

void CashUpdate::start() { updateCash(); }

void CashUpdate::update() { updateCash(); }

void CashUpdate::updateCash() {
    if (!cash && !gems) return;
    TK_SaveData* db = database.get();
    if (!db) {  // the facade of an earlier engine, or updateCash before awake
        db = &TK_SaveData::Instance();
        database = sd::Ref<TK_SaveData>(db);
    }
    if (cash)
        showBalance(CashText, db->Coins(), *this, "CashText", warned_);
    else
        showBalance(GemsText, db->Gems(), *this, "GemsText", warned_);
}
