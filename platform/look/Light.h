#pragma once
// A light: directional (along the object's forward), point (at the object, out to `range`) or
// spot (a cone of `spotAngle` degrees along forward, out to `range`).
#include <span>
#include <string_view>

#include "platform/core/Object.h"

namespace sd {

enum class LightType { Directional, Point, Spot };
std::span<const std::string_view> enumNames(LightType);

class Light : public Behaviour {
    SD_COMPONENT(Light, Behaviour)
  public:
    LightType lightType = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;      // point and spot lights, in units
    float spotAngle = 30;  // spot lights, full cone angle in degrees
    bool shadows = false;

    static void describe(Describe<Light>& d) {
        d.field("type", &Light::lightType)
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("range", &Light::range)
            .field("spotAngle", &Light::spotAngle)
            .field("shadows", &Light::shadows);
    }
};

}  // namespace sd
