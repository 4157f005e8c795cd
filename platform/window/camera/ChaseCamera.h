#pragma once
// The driving camera: put it on the scene's main camera and it follows the player car from
// behind and above, turning with the car's heading. While the car boosts the camera closes in
// and widens its view; the "zoomOut" trigger of an Animator on the same object (set by the
// boost button when it is released or runs empty) eases it back out to its resting place.
//
// It follows `target` when set, otherwise the car package's current car, and moves in
// lateUpdate on the unscaled clock, so slow motion and pause do not make it lag. A camera
// without this component is left where the scene puts it.
//
// What a player judges by:
// - The camera swings round behind the car at `turnDamping` (a time constant of a tenth of a
//   second), so the heading a steering correction gives shows at once; it rides along with the
//   car's position without lagging behind it, only the height is eased (`damping`). In a
//   slide it turns part way (`slideFollow`) towards where the car goes, so the slide shows.
// - In a turn it looks into the bend: the view leads the path's turn rate by `lookAhead` seconds
//   (at most `maxLookAngle` degrees, less at walking pace), so the road ahead is on screen.
// - With speed it pulls back (`speedDistance` further at `fullSpeedKmh`) and widens its view
//   (`speedFovGain`), eased over a second or so, so speed reads on screen.
// - It stays where a real camera could be: on the car's side of any static wall between them
//   (pulled in at once, easing back out once the wall is passed), `clearance` above the
//   surface under it, and out of the car's own box (it rises over the roof when it would be
//   inside). Moving bodies (traffic, the car itself) do not push it.
// - A car that jumps further in a frame than it could drive (a respawn, a teleport, another
//   car) gets a cut to the resting place behind it instead of a flight across the map.
#include "platform/core/Engine.h"

namespace sd {

class ChaseCamera : public Behaviour {
    SD_COMPONENT(ChaseCamera, Behaviour)
  public:
    Ref<GameObject> target;         // empty: the current car
    float distance = 6.5f;          // behind the target, units
    float height = 2.4f;            // above the target
    float lookHeight = 1.0f;        // the point looked at, above the target
    float damping = 6.0f;           // height follow rate, per second
    float turnDamping = 10.0f;      // heading follow rate, per second
    float slideFollow = 0.5f;       // share of a slide's angle the camera turns towards the path
    float lookAhead = 0.25f;        // seconds of the path's turn rate the view leads into a turn
    float maxLookAngle = 12.0f;     // degrees the view may lead by
    float clearance = 0.6f;         // kept from the ground under the camera, walls and the car
    float boostDistance = 4.5f;     // distance while fully zoomed in by a boost
    float boostFovGain = 12.0f;     // degrees added to the view while fully zoomed in
    float zoomInRate = 2.0f;        // zoom per second while boosting
    float zoomOutRate = 3.0f;       // easing rate back out after "zoomOut"
    float teleportDistance = 3.0f;  // a jump this much beyond the car's own motion is a cut
    float speedDistance = 1.6f;     // further back at full speed
    float speedFovGain = 6.0f;      // degrees added to the view at full speed
    float fullSpeedKmh = 160.0f;    // the speed that counts as full for both

    static void describe(Describe<ChaseCamera>& d) {
        d.field("target", &ChaseCamera::target)
            .field("distance", &ChaseCamera::distance)
            .field("height", &ChaseCamera::height)
            .field("lookHeight", &ChaseCamera::lookHeight)
            .field("damping", &ChaseCamera::damping)
            .field("turnDamping", &ChaseCamera::turnDamping)
            .field("slideFollow", &ChaseCamera::slideFollow)
            .field("lookAhead", &ChaseCamera::lookAhead)
            .field("maxLookAngle", &ChaseCamera::maxLookAngle)
            .field("clearance", &ChaseCamera::clearance)
            .field("boostDistance", &ChaseCamera::boostDistance)
            .field("boostFovGain", &ChaseCamera::boostFovGain)
            .field("zoomInRate", &ChaseCamera::zoomInRate)
            .field("zoomOutRate", &ChaseCamera::zoomOutRate)
            .field("teleportDistance", &ChaseCamera::teleportDistance)
            .field("speedDistance", &ChaseCamera::speedDistance)
            .field("speedFovGain", &ChaseCamera::speedFovGain)
            .field("fullSpeedKmh", &ChaseCamera::fullSpeedKmh)
            .op("snap", &ChaseCamera::snap);
    }

    // 0 at rest, 1 fully zoomed in by a boost.
    float zoom() const { return zoom_; }
    // 0 standing .. 1 at full speed: how far the camera has pulled back for speed.
    float pullBack() const { return pull_; }
    // Yaw in degrees the camera orbits at (the car's heading, eased).
    float heading() const { return heading_; }
    // Degrees the view currently leads into a turn (positive: to the right).
    float lookTurn() const { return lookTurn_; }
    // Jumps to the resting place behind the target at once (after a respawn or a cut).
    void snap();

    void start() override;
    void lateUpdate() override;

  private:
    GameObject* followed() const;
    // Follows the target by one frame of DT real seconds (0: cut to the resting place).
    void place(GameObject& t, float dt);
    // Whether the target moved further since the last frame than it could have driven.
    bool jumped(Vec3 position) const;

    float baseFov_ = -1;  // the camera's own field of view, read at start
    float zoom_ = 0;
    float pull_ = 0;
    bool easingOut_ = false;
    float heading_ = 0;    // yaw in degrees the camera orbits at
    float yawRate_ = 0;    // how fast the target's path turns, degrees per real second, smoothed
    float speed_ = 0;      // the target's ground speed, units per real second, smoothed
    float gameSpeed_ = 0;  // the same per second of game time (for telling a jump)
    Vec3 travel_;          // the target's ground velocity, per real second, smoothed
    float lookTurn_ = 0;   // degrees the view leads into the turn
    float followY_ = 0;    // the target height the camera rides at, eased
    float reach_ = 0;      // how far from the point looked at the camera may be (walls)
    Vec3 lastPos_;         // the target's position at the last frame
    float lastYaw_ = 0;    // and its yaw
    bool placed_ = false;
    Ref<GameObject> lastTarget_;
};

}  // namespace sd
