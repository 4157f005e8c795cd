#pragma once
// Spherical interpolation of rotations, for the cameras that ease toward a pose.
#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace scenery {

// From A to B by T clamped to 0..1, along the shorter arc.
inline sd::Quat slerp(sd::Quat a, sd::Quat b, float t) {
    t = sd::clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) {  // the same rotation with the other sign: take the shorter way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1 - t, wb = t;
    if (d < 0.9995f) {
        const float theta = std::acos(std::min(d, 1.0f));
        const float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return sd::Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

}  // namespace scenery
