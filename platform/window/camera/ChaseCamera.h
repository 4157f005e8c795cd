#pragma once
// The driving camera: put it on the scene's main camera and it follows the player car from
// behind and above, turning with the car's heading. While the car boosts the camera closes in
// and widens its view; the "zoomOut" trigger of an Animator on the same object (set by the
// boost button when it is released or runs empty) eases it back out to its resting place.
//
// It follows `target` when set, otherwise the car package's current car, and moves in
// lateUpdate on the unscaled clock, so slow motion and pause do not make it lag. A camera
// without this component is left where the scene puts it.
#include "platform/core/Engine.h"

namespace sd {

class ChaseCamera : public Behaviour {
    SD_COMPONENT(ChaseCamera, Behaviour)
  public:
    Ref<GameObject> target;      // empty: the current car
    float distance = 6.5f;       // behind the target, units
    float height = 2.4f;         // above the target
    float lookHeight = 1.0f;     // the point looked at, above the target
    float damping = 6.0f;        // position follow rate, per second
    float turnDamping = 4.0f;    // heading follow rate, per second
    float boostDistance = 4.5f;  // distance while fully zoomed in by a boost
    float boostFovGain = 12.0f;  // degrees added to the view while fully zoomed in
    float zoomInRate = 2.0f;     // zoom per second while boosting
    float zoomOutRate = 3.0f;    // easing rate back out after "zoomOut"

    static void describe(Describe<ChaseCamera>& d) {
        d.field("target", &ChaseCamera::target)
            .field("distance", &ChaseCamera::distance)
            .field("height", &ChaseCamera::height)
            .field("lookHeight", &ChaseCamera::lookHeight)
            .field("damping", &ChaseCamera::damping)
            .field("turnDamping", &ChaseCamera::turnDamping)
            .field("boostDistance", &ChaseCamera::boostDistance)
            .field("boostFovGain", &ChaseCamera::boostFovGain)
            .field("zoomInRate", &ChaseCamera::zoomInRate)
            .field("zoomOutRate", &ChaseCamera::zoomOutRate)
            .op("snap", &ChaseCamera::snap);
    }

    // 0 at rest, 1 fully zoomed in by a boost.
    float zoom() const { return zoom_; }
    // Jumps to the resting place behind the target at once (after a respawn or a cut).
    void snap();

    void start() override;
    void lateUpdate() override;

  private:
    GameObject* followed() const;
    void place(float blend, float turnBlend);

    float baseFov_ = -1;  // the camera's own field of view, read at start
    float zoom_ = 0;
    bool easingOut_ = false;
    float heading_ = 0;  // yaw in degrees the camera looks along
    bool placed_ = false;
    Ref<GameObject> lastTarget_;
};

}  // namespace sd
