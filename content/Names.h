#pragma once
// The engine's names every scene builder writes many times over, brought into `content` once:
// colours, objects, rotations, points, and the object handle a controller's field holds.
#include "platform/core/Object.h"

namespace content {

using sd::Color;
using sd::GameObject;
using sd::Quat;
using sd::Vec2;
using sd::Vec3;
using Obj = sd::Ref<sd::GameObject>;

}  // namespace content
