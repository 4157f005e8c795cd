#pragma once
// The police driver: steers a police car (a traffic-style car with SimpleCar) at the player's
// car and rams it, aiming a little ahead of where the car is going. A police car that gets
// stuck against something backs off for a moment; one left on its side or roof is put back
// on its wheels. After each ram it backs off for a moment and comes again, so a chase is a
// series of hits rather than one long shove. With the engine off (taken down) it only rolls out.
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/traffic/Traffic.h"
#include "track/EngineSwitch.h"

class PoliceChase : public sd::Behaviour, public EngineSwitch {
    SD_COMPONENT(PoliceChase, sd::Behaviour)
  public:
    bool engineRunning = true;
    void switchEngineOff() override { engineRunning = false; }
    float chaseSpeed = 120;          // km/h when the road ahead is clear
    float ramDistance = 25;          // closer than this it goes flat out
    float leadSeconds = 0.6f;        // how far ahead of the player it aims
    sd::Ref<sd::GameObject> target;  // the car it chases; the current player car when empty

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const sd::Collision& c) override;

    static void describe(sd::Describe<PoliceChase>& d) {
        d.field("engineRunning", &PoliceChase::engineRunning)
            .field("chaseSpeed", &PoliceChase::chaseSpeed)
            .field("ramDistance", &PoliceChase::ramDistance)
            .field("leadSeconds", &PoliceChase::leadSeconds)
            .field("target", &PoliceChase::target);
    }

  private:
    sd::GameObject* quarry();
    sd::Ref<sd::SimpleCar> car_;
    float stuckFor_ = 0;    // seconds spent slow while trying to move
    float reverseFor_ = 0;  // seconds of backing off left
    float upsideFor_ = 0;   // seconds spent tipped over
};
