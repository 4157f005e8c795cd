#pragma once
// A see-through copy of the player's car that drives the level's best run: the recorded poses
// of that run, placed by the run clock of the current one, so both cars leave the start
// together. It has renderers only -- no body, collider or trigger -- so it cannot touch the
// player's run; it goes once the best run's poses end.
#include "platform/core/Engine.h"

class GhostCar : public sd::Behaviour {
    SD_COMPONENT(GhostCar, sd::Behaviour)
  public:
    // The look of CAR (its visible renderers) copied, see-through and unshadowed, as a new
    // object of the active scene.
    static GhostCar& create(sd::Engine& engine, const sd::GameObject& car);

    void update() override;

    static void describe(sd::Describe<GhostCar>&) {}
};
