#pragma once
// A see-through copy of the player's car that drives the level's best run: the recorded poses
// of that run, placed by the run clock of the current one, so both cars leave the start
// together. It has renderers only -- no body, collider or trigger -- so it cannot touch the
// player's run; it goes once the best run's poses end.
//
// It never hides the player's car from the player: as it comes nearer the camera than the
// player's car (a slower best run falling back, an unfinished one that stopped) it fades,
// and it is gone from the picture well before it reaches the camera.
#include "platform/core/Engine.h"

class GhostCar : public sd::Behaviour {
    SD_COMPONENT(GhostCar, sd::Behaviour)
  public:
    // The ghost's see-through alpha at full opacity.
    static constexpr float kAlpha = 0.42f;

    // The look of CAR (its visible renderers) copied, see-through and unshadowed, as a new
    // object of the active scene.
    static GhostCar& create(sd::Engine& engine, const sd::GameObject& car);

    // How opaque a ghost DISTANCE from the camera is drawn, 0 to 1, when the player's car is
    // CARDISTANCE from it: fully from that distance on, fading nearer, none within 40 % of it.
    static float opacityAt(float distance, float carDistance);
    // The opacity it is drawn with now (1 until a camera looks at it).
    float opacity() const { return opacity_; }

    void update() override;
    // Fades against the camera that draws last (the one on screen), once it has moved.
    void lateUpdate() override;

    static void describe(sd::Describe<GhostCar>&) {}

  private:
    void setOpacity(float opacity);

    float opacity_ = 1;
};
