#include "content/looks/SkyThemes.h"

#include <array>

#include "platform/look/RenderSettings.h"

namespace content::looks {

namespace {

struct Theme {
    sd::Color top, horizon, ground;
    float timeOfDay, clouds;
    float sunPitch, sunYaw, sunIntensity;
    sd::Color sun, ambient, fog;
    float fogDensity;
};

// One row a time of day, in the order of TimeOfDay: the sky overhead, its horizon and below;
// time of day and cloud cover; the sun's pitch, yaw and intensity, its colour; the ambient
// light; the fog's colour and density.
// clang-format off
constexpr std::array<Theme, 3> kThemes{{
    {{0.30f, 0.52f, 0.88f}, {0.78f, 0.85f, 0.93f}, {0.42f, 0.40f, 0.36f}, 0, 0.45f,
     50, -30, 1.1f, {1.0f, 0.96f, 0.88f}, {0.62f, 0.65f, 0.72f}, {0.76f, 0.83f, 0.92f}, 0.0022f},
    // A low, warm sun under an orange haze.
    {{0.22f, 0.26f, 0.52f}, {1.0f, 0.60f, 0.36f}, {0.33f, 0.26f, 0.25f}, 1, 0.55f,
     11, -30, 1.05f, {1.0f, 0.62f, 0.36f}, {0.50f, 0.42f, 0.46f}, {0.88f, 0.60f, 0.48f}, 0.0035f},
    // The moon in place of the sun: dim and blue-white; the windows light.
    {{0.015f, 0.025f, 0.07f}, {0.09f, 0.11f, 0.20f}, {0.04f, 0.04f, 0.05f}, 2, 0.3f,
     40, 150, 0.32f, {0.55f, 0.65f, 1.0f}, {0.17f, 0.19f, 0.28f}, {0.07f, 0.08f, 0.14f}, 0.005f},
}};
// clang-format on

const Theme& themeOf(TimeOfDay time) {
    const auto row = static_cast<size_t>(time);
    return kThemes[row < kThemes.size() ? row : 0];
}

}  // namespace

sd::MaterialPtr skyOf(TimeOfDay time) {
    const Theme& t = themeOf(time);
    auto sky = std::make_shared<sd::Material>("Sky");
    sky->setColor("_SkyTint", t.top);
    sky->setColor("_HorizonColor", t.horizon);
    sky->setColor("_GroundColor", t.ground);
    sky->setFloat("_TimeOfDay", t.timeOfDay);
    sky->setFloat("_Clouds", t.clouds);
    return sky;
}

void applyTimeOfDay(sd::Engine& engine, sd::Light& sun, TimeOfDay time) {
    const Theme& t = themeOf(time);
    auto& look = engine.service<sd::RenderSettings>();
    look.setSkybox(skyOf(time));
    look.setAmbientLight(t.ambient);
    look.setFog({true, t.fog, t.fogDensity});
    sun.lightType = sd::LightType::Directional;
    sun.transform().setRotation(sd::Quat::euler(t.sunPitch, t.sunYaw, 0));
    sun.color = t.sun;
    sun.intensity = t.sunIntensity;
    sun.shadows = true;
}

}  // namespace content::looks
