#pragma once
// The TK failed panel. Each time it is shown it pays the coins collected in the run; it offers
// a doubled payment ("Double_Cash") and a level skip ("Skip_Level") through rewarded videos.
#include "ads/RewardOwners.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class levelfailed : public sd::Behaviour, public FailedPanelRewards {
    SD_COMPONENT(levelfailed, sd::Behaviour)
  public:
    // The panel, set when it starts; the ad mediator pays its rewards through it.
    static inline sd::Ref<levelfailed> instance;

    sd::Ref<sd::Text> levelfailecoins;  // coins paid
    // The panel's double button: hidden once its doubling has paid, back when the panel shows.
    sd::Ref<sd::GameObject> doubleButton;

    void onEnable() override;
    void start() override {
        instance = sd::Ref<levelfailed>(this);
        FailedPanelRewards::instance = this;
    }

    void levelfailed1();
    void double_coins1();
    void double_failed() override;
    void skip_level();
    void level_skip() override;

    static void describe(sd::Describe<levelfailed>& d) {
        d.field("levelfailecoins", &levelfailed::levelfailecoins)
            .field("doubleButton", &levelfailed::doubleButton)
            .op("levelfailed1", &levelfailed::levelfailed1)
            .op("double_coins1", &levelfailed::double_coins1)
            .op("double_failed", &levelfailed::double_failed)
            .op("skip_level", &levelfailed::skip_level)
            .op("level_skip", &levelfailed::level_skip);
    }

  private:
    bool doubled = false;  // this showing's payment has been doubled
};
