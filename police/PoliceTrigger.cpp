/*
 * Reacts to the tags of the trigger volumes the car enters and keeps the pose it returns to after
 * a fall. That pose is set in start, moved by save points and used by GameOver volumes while
 * respawns remain. Down-force is split over several callbacks: entering a zone stores its
 * strength, staying in it raises the flag, and fixedUpdate turns the two into a force.
 */
#include "police/PoliceTrigger.h"

#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Gamplay.h"
#include "track/DownForce.h"

SD_REGISTER(PoliceTrigger)

namespace {
constexpr float kRespawnLift = 3.0f;  // respawn height above a save point
constexpr float kPickupLift = 4.0f;   // where the pickup effect appears
}  // namespace

void PoliceTrigger::start() {
    myRigidBody = sd::Ref<sd::Rigidbody>(getComponent<sd::Rigidbody>());
    game = sd::Ref<Gamplay>(engine().findObjectOfType<Gamplay>());
    // Before the first save point a fall puts the car back where it started, not at the
    // world's origin.
    RespawnPos = transform().position();
    RespawnRotation = transform().rotation();
    if (engine().prefs().getInt("mode") == 4 && game) {
        // The start point of the stunt level actually played.
        const int level = game->stuntLevel();
        const auto& points = game->StuntPositions;
        // A level outside the list, or an empty entry, keeps the pose taken from the car above.
        if (level >= 0 && level < static_cast<int>(points.size()) && points[level]) {
            RespawnPos = points[level]->transform().position();
            RespawnRotation = points[level]->transform().rotation();
        }
    }
}

void PoliceTrigger::fixedUpdate() {
    if (isDownForce && myRigidBody)
        myRigidBody->addForce(sd::Vec3{0, -gravity * myRigidBody->mass(), 0});
}

void PoliceTrigger::onTriggerEnter(sd::Collider& other) {
    sd::GameObject& obj = other.gameObject();
    Gamplay* g = game.get();
    if (obj.compareTag("Finish")) {
        if (g && g->HondaCar) g->HondaCar->setDrag(1);
        if (g) g->Level_Completed();
    } else if (obj.compareTag("GameOver")) {
        // With the default of 2, the first two falls cost one respawn each and the third fails the
        // level.
        if (respawn <= 0) {
            if (g) g->Level_Failed();
        } else {
            respawn -= 1;
            sd::Rigidbody* body = g && g->HondaCar ? g->HondaCar.get() : myRigidBody.get();
            if (body) {
                // Cleared first, so the car does not carry the speed of its fall into the respawn.
                body->setVelocity({});
                if (auto* car = body->gameObject().getComponent<sd::CarController>())
                    car->placeAt(RespawnPos, RespawnRotation);
                else
                    body->transform().setPositionAndRotation(RespawnPos, RespawnRotation);
            }
        }
    } else if (obj.compareTag("SavePoint")) {
        // Switched off on first touch, so one save point cannot be taken twice. A point at height
        // 2 gives a respawn at height 5 and an effect at height 6.
        obj.setActive(false);
        const sd::Vec3 at = obj.transform().position();
        RespawnPos = at + sd::Vec3{0, kRespawnLift, 0};
        if (CheckPointPick)
            engine().instantiate(*CheckPointPick, at + sd::Vec3{0, kPickupLift, 0}, {});
        RespawnRotation = obj.transform().rotation();
    } else if (obj.compareTag("Bottle")) {
        obj.addComponent<sd::Rigidbody>();
        obj.addComponent<sd::MeshCollider>().setConvex(true);
        if (auto* box = obj.getComponent<sd::BoxCollider>()) box->setEnabled(false);
    }
    if (obj.compareTag("downforce")) {
        if (auto* zone = obj.getComponent<DownForce>())
            gravity = zone->gravityValue;
        else
            sd::logWarning(
                sd::cat("PoliceTrigger: down-force zone ", obj.path(), " has no DownForce"));
    }
}

void PoliceTrigger::onTriggerStay(sd::Collider& other) {
    // Raised again on each stay call, so leaving one of two overlapping zones drops the flag only
    // until the other zone reports.
    if (other.gameObject().compareTag("downforce")) isDownForce = true;
}

void PoliceTrigger::onTriggerExit(sd::Collider& other) {
    if (other.gameObject().compareTag("downforce")) isDownForce = false;
}
