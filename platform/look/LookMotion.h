#pragma once
// Motion that is only looks: the window applies it when it draws the renderers of this object
// and of its children, and nothing else sees it (the transform, colliders and triggers stay
// where the scene put them, so a headless run is the same with or without it).
//   spin   turns about the object's up axis at `spinSpeed` degrees per second (coins);
//   bob    rises and falls by `bobHeight` units every `bobPeriod` seconds;
//   pulse  swings the emission between 40 % and 160 % every `pulsePeriod` seconds (save points);
//   blink  switches the emission on and off every `blinkPeriod` seconds, shifted by
//          `blinkPhase` periods (a police light bar's red and blue halves take 0 and 0.5);
//   brake  multiplies the emission by `brakeGlow` while the car it belongs to brakes (brake
//          lights), read from the car's controls.
// All run on the game clock, so they stand still while the game is paused. Zero turns each off.
#include "platform/core/Object.h"

namespace sd {

class LookMotion : public Behaviour {
    SD_COMPONENT(LookMotion, Behaviour)
  public:
    float spinSpeed = 0;
    float bobHeight = 0;
    float bobPeriod = 2;
    float pulsePeriod = 0;
    float blinkPeriod = 0;
    float blinkPhase = 0;
    float brakeGlow = 0;

    static void describe(Describe<LookMotion>& d) {
        d.field("spinSpeed", &LookMotion::spinSpeed)
            .field("bobHeight", &LookMotion::bobHeight)
            .field("bobPeriod", &LookMotion::bobPeriod)
            .field("pulsePeriod", &LookMotion::pulsePeriod)
            .field("blinkPeriod", &LookMotion::blinkPeriod)
            .field("blinkPhase", &LookMotion::blinkPhase)
            .field("brakeGlow", &LookMotion::brakeGlow);
    }

    // At game time T: the spin angle (degrees), the lift (units) and the emission factor.
    float spinAt(double t) const;
    float liftAt(double t) const;
    float emissionAt(double t) const;
};

}  // namespace sd
