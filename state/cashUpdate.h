#pragma once
// Classic wallet label: shows the stored "Cash" when GamePlayDataManager's notification is
// raised, and only then (it does not refresh every frame).
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "state/StaticEvent.h"

class cashUpdate : public sd::Behaviour {
    SD_COMPONENT(cashUpdate, sd::Behaviour)
  public:
    sd::Ref<sd::Text> CashText;
    bool liveCash = false;  // set in some scenes, never read

    cashUpdate() = default;
    // A copy subscribes on its own when it is enabled.
    cashUpdate(const cashUpdate& o) : Behaviour(o), CashText(o.CashText), liveCash(o.liveCash) {}

    // Shows the stored "Cash"; the argument (the notifier's cash) is ignored.
    void updateCash(int cash);

    void onEnable() override;
    void onDisable() override;

    static void describe(sd::Describe<cashUpdate>& d) {
        d.field("CashText", &cashUpdate::CashText)
            .field("liveCash", &cashUpdate::liveCash)
            .op("updateCash", &cashUpdate::updateCash);
    }

  private:
    EventToken subscription_;
    bool warned_ = false;
};
