#pragma once
// The double button of the drift result panel: a rewarded video tagged "drift_double" pays the
// coin reward shown on the panel a second time.
#include "ads/RewardOwners.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class double_coins : public sd::Behaviour, public DriftDoubleReward {
    SD_COMPONENT(double_coins, sd::Behaviour)
  public:
    // The panel's button, set when it starts; the ad mediator pays the doubling through it.
    static inline sd::Ref<double_coins> instance;

    sd::Ref<sd::Text> coins;  // the panel's coin reward label (a decimal integer)

    void start() override;
    void double_drift();
    void drift_double() override;

    static void describe(sd::Describe<double_coins>& d) {
        d.field("coins", &double_coins::coins)
            .op("double_drift", &double_coins::double_drift)
            .op("drift_double", &double_coins::drift_double);
    }

  private:
    bool doubled = false;  // the result's coins have been doubled
};
