#pragma once
// The failure path of the classic scenes: a trigger volume under the road (tagged "GameFail",
// so the car's handler hides the driving controls) that, once the player's car has fallen in,
// holds the car and shows the level-failed panel through GameManager after `delay` seconds.
// Loose objects that fall in (hurdles knocked off the road) are removed.
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"

class FailVolume : public sd::Behaviour {
    SD_COMPONENT(FailVolume, sd::Behaviour)
  public:
    float delay = 1.0f;  // seconds of game time between the fall and the panel
    bool failed = false;

    void onTriggerEnter(sd::Collider& other) override;

    static void describe(sd::Describe<FailVolume>& d) {
        d.field("delay", &FailVolume::delay).field("failed", &FailVolume::failed);
    }

  private:
    sd::Sequence failAfterDelay(sd::Ref<sd::Rigidbody> car);
};
