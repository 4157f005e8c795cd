#pragma once
// The classic car's trigger handler. On the car that GameManager creates, it reacts to tagged
// scene objects: coins pay 50 "Cash" at once, the level-complete volume reports the finish
// (once), the finish-camera volume shows the level-end camera, the stop volume freezes the car,
// the fail volume hides the driving controls, checkpoints are recorded, and solid hurdles slow
// time to half for a moment.
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"

class PlayerDetection : public sd::Behaviour {
    SD_COMPONENT(PlayerDetection, sd::Behaviour)
  public:
    static constexpr int kCoinValue = 50;

    static inline sd::Ref<PlayerDetection> instance;  // the handler that started last

    void start() override;
    void onTriggerEnter(sd::Collider& other) override;
    void onCollisionEnter(const sd::Collision& c) override;

    bool completed() const { return completed_; }
    int cash() const { return coins; }

    static void describe(sd::Describe<PlayerDetection>& d) {
        d.field("coins", &PlayerDetection::coins).field("completed", &PlayerDetection::completed_);
    }

  private:
    void pickCoin(sd::GameObject& coin);
    sd::Sequence completeAfterCelebration();
    sd::Sequence slowMotion();

    int coins = 0;
    bool completed_ = false;
};
