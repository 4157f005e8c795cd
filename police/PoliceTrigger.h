#pragma once
// The trigger handler of the mode scene's player cars: finish lines, failure volumes with a
// budget of two respawns, save points with a pickup effect, loose bottles, and down-force
// zones, which press the car down on every physics step.
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"

class Gamplay;

class PoliceTrigger : public sd::Behaviour {
    SD_COMPONENT(PoliceTrigger, sd::Behaviour)
  public:
    bool isDownForce = false;
    float gravity = 0;
    sd::Ref<sd::GameObject> CheckPointPick;

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(sd::Collider& other) override;
    void onTriggerStay(sd::Collider& other) override;
    void onTriggerExit(sd::Collider& other) override;

    int respawnsLeft() const { return respawn; }

    static void describe(sd::Describe<PoliceTrigger>& d) {
        d.field("respawn", &PoliceTrigger::respawn)
            .field("RespawnPos", &PoliceTrigger::RespawnPos)
            .field("isDownForce", &PoliceTrigger::isDownForce)
            .field("gravity", &PoliceTrigger::gravity)
            .field("CheckPointPick", &PoliceTrigger::CheckPointPick);
    }

  private:
    int respawn = 2;
    sd::Vec3 RespawnPos;
    sd::Quat RespawnRotation;
    sd::Ref<Gamplay> game;
    sd::Ref<sd::Rigidbody> myRigidBody;
};
