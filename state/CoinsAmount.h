#pragma once
// Mode-scene wallet label of the menus: writes "GoldAmount" back unchanged when it starts (so
// the key exists from then on) and shows it every frame.
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class CoinsAmount : public sd::Behaviour {
    SD_COMPONENT(CoinsAmount, sd::Behaviour)
  public:
    sd::Ref<sd::Text> CashAmount;
    sd::Ref<sd::Text> cashAmount_Levels;  // set in some scenes, never written

    void start() override;
    void update() override;

    static void describe(sd::Describe<CoinsAmount>& d) {
        d.field("CashAmount", &CoinsAmount::CashAmount)
            .field("cashAmount_Levels", &CoinsAmount::cashAmount_Levels);
    }

  private:
    bool warned_ = false;
};
