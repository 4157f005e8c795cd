#pragma once
// The player car's side of the TK stunt track. It reacts when the car touches tagged scene
// objects (finish lines, failure volumes, save points, coins, water, bottles, stop volumes,
// down-force zones, the endless goal), keeps the run's coin count, fail count and respawn
// budget, puts the car back after a fall and hands the run's outcome to the run controller.
#include "ads/RewardOwners.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "play/CarTriggerHandler.h"
#include "play/Custom.h"

class GameTriggers : public sd::Behaviour, public CarTriggerHandler, public RespawnBudget {
    SD_COMPONENT(GameTriggers, sd::Behaviour)
  public:
    // The handler that started last; the run controller and the ad mediator reach the car here
    // (it registers itself as their CarTriggerHandler and RespawnBudget at the same time).
    static inline sd::Ref<GameTriggers> instance;

    int respawn = 2;  // respawns left
    bool isDownForce = false;
    float gravity = 0;
    bool onetime = false;  // the finish has been handled
    sd::Ref<sd::GameObject> finish;
    int coinscount = 0;
    int failtime = 0;       // respawns used
    bool onetimee = false;  // failure handling armed

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const sd::Collision& c) override;
    void onTriggerEnter(sd::Collider& other) override;
    void onTriggerStay(sd::Collider& other) override;
    void onTriggerExit(sd::Collider& other) override;

    void respawner1();
    void respawner2() override;
    void levelfailed() override;
    // The "respawn" video: no fails, a budget of 3, and one spent at once to put the car back.
    void renewAndRespawn() override;
    // The car fell below the world (a kill plane caught it): on the stunt roads it counts as a
    // failure volume; in car attack and the test drive the car is put back at the mode's start;
    // on a drift track the run ends as in water.
    void caughtFall();

    bool reachedSavePoint() const { return savepoint; }
    sd::Vec3 respawnPosition() const { return RespawnPos; }
    sd::Quat respawnRotation() const { return RespawnRotation; }

    static void describe(sd::Describe<GameTriggers>& d) {
        d.field("respawn", &GameTriggers::respawn)
            .field("RespawnPos", &GameTriggers::RespawnPos)
            .field("game", &GameTriggers::game)
            .field("isDownForce", &GameTriggers::isDownForce)
            .field("gravity", &GameTriggers::gravity)
            .field("onetime", &GameTriggers::onetime)
            .field("finish", &GameTriggers::finish)
            .field("savepoint", &GameTriggers::savepoint)
            .field("coinscount", &GameTriggers::coinscount)
            .field("failtime", &GameTriggers::failtime)
            .field("onetimee", &GameTriggers::onetimee)
            .op("respawner1", &GameTriggers::respawner1)
            .op("respawner2", &GameTriggers::respawner2)
            .op("levelfailed", &GameTriggers::levelfailed)
            .op("caughtFall", &GameTriggers::caughtFall);
    }

  private:
    int modes() const;
    void finishSequence(sd::Collider& trigger);
    void fallIntoPit();
    void driftOver();
    void respawnFromFall();
    void activateFinishChildren();
    void setAnimation(bool on);
    sd::Sequence completeAfterSlowMotion();
    sd::Sequence putBack();
    sd::Sequence rearm();

    sd::Vec3 RespawnPos{};
    sd::Quat RespawnRotation{};
    sd::Ref<Custom> game;
    bool savepoint = false;
};
