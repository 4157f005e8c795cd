#pragma once
// One easing step of the garage camera toward a pose: position by linear and rotation by
// spherical interpolation, both by clamp(0.5 x time scale, 0, 1), once per frame.
#include "platform/core/Engine.h"
#include "scenery/Slerp.h"

namespace garage {

inline void easeCamera(const sd::Ref<sd::GameObject>& camera, const sd::Ref<sd::GameObject>& pose, float timeScale) {
    sd::GameObject* cam = camera.get();
    sd::GameObject* target = pose.get();
    if (!cam || !target) return;
    const float t = sd::clamp01(0.5f * timeScale);
    sd::Transform& c = cam->transform();
    c.setPositionAndRotation(sd::lerp(c.position(), target->transform().position(), t),
                             scenery::slerp(c.rotation(), target->transform().rotation(), t));
}

}  // namespace garage
