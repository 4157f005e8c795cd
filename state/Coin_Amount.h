#pragma once
// Mode-scene wallet label: shows the stored "GoldAmount" every frame.
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class Coin_Amount : public sd::Behaviour {
    SD_COMPONENT(Coin_Amount, sd::Behaviour)
  public:
    sd::Ref<sd::Text> CashAmount;

    void update() override;

    static void describe(sd::Describe<Coin_Amount>& d) {
        d.field("CashAmount", &Coin_Amount::CashAmount);
    }

  private:
    bool warned_ = false;
};
