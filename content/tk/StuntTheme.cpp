#include "content/tk/StuntTheme.h"

#include <iterator>
#include <string>

#include "platform/base/Log.h"
#include "platform/look/Light.h"
#include "platform/look/Material.h"
#include "platform/look/RenderSettings.h"

namespace content {

SD_REGISTER(StuntTheme)

using sd::Color;

namespace {

struct ThemeLook {
    const char* name;
    Color skyTint, horizon, ground;
    float timeOfDay, clouds, exposure;
    Color ambient, fog;
    float fogDensity;
    Color sun;
    float sunIntensity, sunPitch, sunYaw;
};

// One row a setting: the sky overhead, at the horizon and below it, the time of day and the
// clouds, the ambient light, the fog (matched to the horizon so far things melt into it) and
// the sun.
// clang-format off
constexpr ThemeLook kLooks[] = {
    //  name             sky overhead            horizon                 below the horizon       time  clouds exposure
    //                   ambient                 fog                     fog density  sun colour             sun  pitch yaw
    {"Sky islands",    {0.22f, 0.46f, 0.9f},   {0.8f, 0.88f, 0.97f},   {0.62f, 0.76f, 0.95f},  0, 0.45f, 1.05f,
                       {0.77f, 0.77f, 0.77f},  {0.8f, 0.88f, 0.97f},   0.0009f, {1.0f, 0.97f, 0.9f},   1.1f, 50, -30},
    {"Canyon",         {0.38f, 0.55f, 0.85f},  {0.93f, 0.75f, 0.55f},  {0.62f, 0.42f, 0.3f},   0.3f, 0.2f, 1.05f,
                       {0.78f, 0.68f, 0.58f},  {0.9f, 0.74f, 0.56f},   0.0025f, {1.0f, 0.88f, 0.7f},   1.15f, 32, -60},
    {"Frozen lake",    {0.55f, 0.68f, 0.85f},  {0.86f, 0.9f, 0.95f},   {0.85f, 0.9f, 0.96f},   0, 0.75f, 1.0f,
                       {0.82f, 0.86f, 0.92f},  {0.86f, 0.9f, 0.95f},   0.0045f, {0.92f, 0.95f, 1.0f},  0.9f, 24, 20},
    {"Night rooftops", {0.03f, 0.05f, 0.12f},  {0.12f, 0.12f, 0.22f},  {0.05f, 0.05f, 0.08f},  2, 0.2f, 1.0f,
                       {0.32f, 0.34f, 0.45f},  {0.1f, 0.1f, 0.18f},    0.004f, {0.7f, 0.78f, 1.0f},    0.35f, 40, 140},
    {"Volcano",        {0.35f, 0.22f, 0.25f},  {0.95f, 0.45f, 0.2f},   {0.3f, 0.12f, 0.08f},   1, 0.35f, 1.0f,
                       {0.62f, 0.45f, 0.4f},   {0.55f, 0.25f, 0.15f},  0.005f, {1.0f, 0.6f, 0.35f},    1.0f, 12, -10},
};
// clang-format on

// How many floating islands the stunt environment has (StuntScenery's dressStuntSky).
constexpr int kEnvironmentIslands = 12;

const ThemeLook& lookOf(StuntThemeKind kind) { return kLooks[static_cast<int>(kind)]; }

}  // namespace

const char* stuntThemeName(StuntThemeKind kind) { return lookOf(kind).name; }

void StuntTheme::start() {
    const int count = static_cast<int>(std::size(kLooks));
    if (kind < 0 || kind >= count) {
        sd::logWarning(
            sd::cat("StuntTheme: no setting ", kind, "; the level keeps the scene's sky"));
        return;
    }
    const ThemeLook& l = kLooks[kind];
    auto& look = engine().service<sd::RenderSettings>();
    auto sky = std::make_shared<sd::Material>(std::string("Sky ") + l.name);
    sky->setColor("_SkyTint", l.skyTint);
    sky->setColor("_HorizonColor", l.horizon);
    sky->setColor("_GroundColor", l.ground);
    sky->setFloat("_TimeOfDay", l.timeOfDay);
    sky->setFloat("_Clouds", l.clouds);
    sky->setFloat("_Exposure", l.exposure);
    look.setSkybox(sky);
    look.setAmbientLight(l.ambient);
    look.setFog({l.fogDensity > 0, l.fog, l.fogDensity});
    // The stunt environment's floating islands ("Island 1" ...) belong to the sky islands; the
    // other settings have their own scenery below the road.
    const bool islands = kind == static_cast<int>(StuntThemeKind::SkyIslands);
    for (int i = 1; i <= kEnvironmentIslands; ++i)
        if (sd::GameObject* island = engine().find("Island " + std::to_string(i)))
            island->setActive(islands);
    // The sun: the directional light that casts the shadows.
    for (sd::Light* light : engine().findObjectsOfType<sd::Light>()) {
        if (light->lightType != sd::LightType::Directional || !light->shadows) continue;
        light->color = l.sun;
        light->intensity = l.sunIntensity;
        light->transform().setEulerAngles({l.sunPitch, l.sunYaw, 0});
        break;
    }
}

}  // namespace content
