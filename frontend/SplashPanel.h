#pragma once
// The boot scene's splash: marks the launch for the main menu ("zerostart", which lets the
// first menu skip its interstitial) and after 3 s of game time loads build index 1.
#include "platform/core/Engine.h"

class SplashPanel : public sd::Behaviour {
    SD_COMPONENT(SplashPanel, sd::Behaviour)
  public:
    static constexpr float kSeconds = 3.0f;

    void start() override;
    static void describe(sd::Describe<SplashPanel>&) {}

  private:
    sd::Sequence changeScene();
};
