#pragma once
// Scene wiring of the "Gameplay" scene: a notice that hides itself a little after it shows,
// a button that reaches the speed camera of the car in play, the speed camera's reading in
// km/h, and a 3D health bar that follows a health image.
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {

// Hides its object SECONDS after each time it is shown (in real time, so notices also clear
// while the game is frozen).
class AutoHide : public sd::Behaviour {
    SD_COMPONENT(AutoHide, sd::Behaviour)
  public:
    float seconds = 2.5f;
    void onEnable() override;
    static void describe(sd::Describe<AutoHide>& d) { d.field("seconds", &AutoHide::seconds); }

  private:
    sd::Sequence hideLater();
};

// Calls OP on the SpeedCamera of the player's car in play (buttons of the shared photo panel).
class PlayerCarCall : public sd::Behaviour {
    SD_COMPONENT(PlayerCarCall, sd::Behaviour)
  public:
    void SpeedCameraContinue();
    static void describe(sd::Describe<PlayerCarCall>& d) {
        d.op("SpeedCameraContinue", &PlayerCarCall::SpeedCameraContinue);
    }
};

// Shows the speed a speed camera writes as a bare number on NUMBER (a label that is not shown,
// "110.3742") as whole km/h on SHOWN ("110 km/h"); empty while NUMBER is.
class SpeedReadout : public sd::Behaviour {
    SD_COMPONENT(SpeedReadout, sd::Behaviour)
  public:
    sd::Ref<sd::Text> number, shown;
    void lateUpdate() override;
    static void describe(sd::Describe<SpeedReadout>& d) {
        d.field("number", &SpeedReadout::number).field("shown", &SpeedReadout::shown);
    }
};

// Keeps FOLLOWER active exactly while LEADER is active in the hierarchy.
class FollowActive : public sd::Behaviour {
    SD_COMPONENT(FollowActive, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> leader, follower;
    void lateUpdate() override;
    static void describe(sd::Describe<FollowActive>& d) {
        d.field("leader", &FollowActive::leader).field("follower", &FollowActive::follower);
    }
};

// Scales its object along x by the fill of SOURCE: a bar over a car that shows its health.
class HealthBarLook : public sd::Behaviour {
    SD_COMPONENT(HealthBarLook, sd::Behaviour)
  public:
    sd::Ref<sd::Image> source;
    float width = 2;
    void lateUpdate() override;
    static void describe(sd::Describe<HealthBarLook>& d) {
        d.field("source", &HealthBarLook::source).field("width", &HealthBarLook::width);
    }
};

}  // namespace content
