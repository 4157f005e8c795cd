#pragma once
// Small builders the mode scene's files share: an object's look (placing is in content/Stage.h).
#include "platform/core/Engine.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"

namespace content::mode {

// A renderer of SHAPE and SIZE in material M on G.
sd::Renderer& look(sd::GameObject& g, sd::MeshShape shape, sd::Vec3 size, sd::MaterialPtr m);

}  // namespace content::mode
