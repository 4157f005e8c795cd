#pragma once
// Small builders every scene's set-up shares: an object placed under a parent, a directional
// light, a sky material and the main camera. Each scene keeps its own values; these only say
// once how the pieces are put together.
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/look/Light.h"
#include "platform/look/Material.h"

namespace content {

// A new object NAME under PARENT (the scene's top when null) at POS, turned by ROT.
sd::GameObject& at(sd::Scene& s, sd::GameObject* parent, const std::string& name, sd::Vec3 pos,
                   sd::Quat rot = {});
// The same, turned YAW degrees about the vertical.
sd::GameObject& at(sd::Scene& s, sd::GameObject* parent, const std::string& name, sd::Vec3 pos,
                   float yaw);

// A directional light on a new top-level object NAME.
sd::Light& directionalLight(sd::Scene& s, const std::string& name, sd::Vec3 pos, sd::Quat rot,
                            float intensity, sd::Color color = sd::Color::white());

// A sky material: its tint overhead, its colour towards the ground and, when given, its exposure.
sd::MaterialPtr skyMaterial(const std::string& name, sd::Color tint, sd::Color ground,
                            std::optional<float> exposure = std::nullopt);

// The scene's "Main Camera" at POS, tagged so the renderer and the chase camera find it.
sd::GameObject& mainCamera(sd::Scene& s, sd::Vec3 pos, float fieldOfView, sd::Quat rot = {});

}  // namespace content
