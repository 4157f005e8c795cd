#pragma once
// Frame interpolation: physics moves bodies in 0.02 s steps, while the window draws at its
// own rate (60 Hz and more), so a body drawn where the last step left it would judder. This
// window-only system remembers each moving body's pose after the last two fixed steps; the
// renderer draws the body (and everything under it) and the camera that follows it between
// the two, by how far the game clock has gone past the last step. A body that jumped far in
// one step (a respawn, a teleport) is drawn where it is.
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"

namespace sd::gfx {

class FramePoses : public System {
  public:
    explicit FramePoses(Engine& engine) : engine_(engine) {}

    void fixedStep(float) override;

    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    // How far the drawing is between the last two steps (0..1).
    float blend() const;
    // Every live moving body's drawn pose now, with the object.
    struct Drawn {
        const GameObject* object;
        Pose pose;
    };
    std::vector<Drawn> drawnPoses() const;

  private:
    struct Entry {
        Ref<GameObject> object;  // reads as missing once the body is gone
        Pose previous, current;
        long step = 0;
    };
    Engine& engine_;
    std::unordered_map<const GameObject*, Entry> bodies_;
    long step_ = 0;
};

}  // namespace sd::gfx
