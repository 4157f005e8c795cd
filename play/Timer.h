/*
 * Starts the countdown with the component itself; countdownimer() then keeps all progress in one
 * private field.
 */
#pragma once
// A self-starting two-minute countdown label that ends in a game-over text.
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class Timer : public sd::Behaviour {
    SD_COMPONENT(Timer, sd::Behaviour)
  public:
    sd::Ref<sd::Text> UITimer;

    void start() override { countdownimer(); }
    void countdownimer();
    float remaining() const { return counttimer; }

    static void describe(sd::Describe<Timer>& d) {
        d.field("counttimer", &Timer::counttimer)
            .field("UITimer", &Timer::UITimer)
            .op("countdownimer", &Timer::countdownimer);
    }

  private:
    // Seconds left; it falls to -1 after 0 has been shown, which ends the countdown.
    float counttimer = 120;
};
