#include "content/looks/SkyThemes.h"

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

const Theme& themeOf(TimeOfDay time) {
    static const Theme day{.top = {0.30f, 0.52f, 0.88f},
                           .horizon = {0.78f, 0.85f, 0.93f},
                           .ground = {0.42f, 0.40f, 0.36f},
                           .timeOfDay = 0,
                           .clouds = 0.45f,
                           .sunPitch = 50,
                           .sunYaw = -30,
                           .sunIntensity = 1.1f,
                           .sun = {1.0f, 0.96f, 0.88f},
                           .ambient = {0.62f, 0.65f, 0.72f},
                           .fog = {0.76f, 0.83f, 0.92f},
                           .fogDensity = 0.0022f};
    // A low, warm sun under an orange haze.
    static const Theme sunset{.top = {0.22f, 0.26f, 0.52f},
                              .horizon = {1.0f, 0.60f, 0.36f},
                              .ground = {0.33f, 0.26f, 0.25f},
                              .timeOfDay = 1,
                              .clouds = 0.55f,
                              .sunPitch = 11,
                              .sunYaw = -30,
                              .sunIntensity = 1.05f,
                              .sun = {1.0f, 0.62f, 0.36f},
                              .ambient = {0.50f, 0.42f, 0.46f},
                              .fog = {0.88f, 0.60f, 0.48f},
                              .fogDensity = 0.0035f};
    // The moon in place of the sun: dim and blue-white; the windows light.
    static const Theme night{.top = {0.015f, 0.025f, 0.07f},
                             .horizon = {0.09f, 0.11f, 0.20f},
                             .ground = {0.04f, 0.04f, 0.05f},
                             .timeOfDay = 2,
                             .clouds = 0.3f,
                             .sunPitch = 40,
                             .sunYaw = 150,
                             .sunIntensity = 0.32f,
                             .sun = {0.55f, 0.65f, 1.0f},
                             .ambient = {0.17f, 0.19f, 0.28f},
                             .fog = {0.07f, 0.08f, 0.14f},
                             .fogDensity = 0.005f};
    switch (time) {
        case TimeOfDay::Sunset:
            return sunset;
        case TimeOfDay::Night:
            return night;
        case TimeOfDay::Day:
            break;
    }
    return day;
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
