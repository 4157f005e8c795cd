#pragma once
// TK wallet label: shows "coins" (cash) or "gems" through the save-data facade. It refreshes
// when the matching currency is written through the facade and every frame, so it also follows
// writers that store "coins" directly.
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "state/StaticEvent.h"
#include "state/TK_SaveData.h"

class CashUpdate : public sd::Behaviour {
    SD_COMPONENT(CashUpdate, sd::Behaviour)
  public:
    sd::Ref<sd::Text> CashText;
    sd::Ref<sd::Text> GemsText;
    bool cash = false;  // show "coins"; wins when both flags are set
    bool gems = false;  // show "gems"

    CashUpdate() = default;
    // A copy subscribes on its own when it is enabled.
    CashUpdate(const CashUpdate& o)
        : Behaviour(o), CashText(o.CashText), GemsText(o.GemsText), cash(o.cash), gems(o.gems) {}

    // Refreshes the label of the shown currency; nothing with neither flag set.
    void updateCash();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    static void describe(sd::Describe<CashUpdate>& d) {
        d.field("CashText", &CashUpdate::CashText)
            .field("GemsText", &CashUpdate::GemsText)
            .field("cash", &CashUpdate::cash)
            .field("gems", &CashUpdate::gems)
            .op("updateCash", &CashUpdate::updateCash);
    }

  private:
    sd::Ref<TK_SaveData> database;
    EventToken subscription_;
    bool warned_ = false;
};
