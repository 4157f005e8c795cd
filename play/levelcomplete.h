#pragma once
// The TK stunt-level complete panel. When it first shows (after the run controller's complete
// sequence set `Custom.wing`) it rates the run by respawns used with one to three stars, draws
// a random base reward, pays the run into "coins" and offers to double the payment through a
// rewarded video tagged "Double Cash" once: the doubling pays one time and takes the run
// controller's double-cash button off the panel.
#include <vector>

#include "ads/RewardOwners.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class levelcomplete : public sd::Behaviour, public CompletePanelRewards {
    SD_COMPONENT(levelcomplete, sd::Behaviour)
  public:
    // The panel, set when it starts; the ad mediator pays the doubling through it.
    static inline sd::Ref<levelcomplete> instance;

    sd::Ref<sd::Text> levelcomCoins;   // payment shown to the player
    sd::Ref<sd::Text> coinsCollected;  // coins picked up in the run
    int levelreward = 0;
    std::vector<sd::Ref<sd::GameObject>> stars;  // star images 1, 2, 3
    sd::Ref<sd::Text> levelfailecoins;

    void start() override;
    void levelcompletefunc();
    void double_coins();
    void double_cash() override;

    static void describe(sd::Describe<levelcomplete>& d) {
        d.field("levelcomCoins", &levelcomplete::levelcomCoins)
            .field("coinsCollected", &levelcomplete::coinsCollected)
            .field("levelreward", &levelcomplete::levelreward)
            .field("stars", &levelcomplete::stars)
            .field("levelfailecoins", &levelcomplete::levelfailecoins)
            .op("levelcompletefunc", &levelcomplete::levelcompletefunc)
            .op("double_coins", &levelcomplete::double_coins)
            .op("double_cash", &levelcomplete::double_cash);
    }

  private:
    void showStars(size_t count);
    bool doubled_ = false;  // the run's payment has been doubled
};
