#pragma once
// A small driving scene for the window tests: a sky, a grey road, a red car on it, a sun and
// a camera behind the car; plus helpers to read the colours of a drawn frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/Material.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "platform/window/Mat4.h"
#include "platform/window/Png.h"
#include "platform/window/WindowFrontEnd.h"

namespace wtest {

// A folder of the test's own in the system's temporary folder, empty at the start and removed
// at the end.
struct TempFolder {
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

inline constexpr sd::Color kSkyTint{0.2f, 0.45f, 0.95f};
inline constexpr sd::Color kRoad{0.45f, 0.45f, 0.45f};
inline constexpr sd::Color kCarPaint{0.9f, 0.1f, 0.1f};

inline void buildDrivingScene(sd::Scene& s) {
    sd::Engine& e = s.engine();
    auto sky = std::make_shared<sd::Material>("Sky");
    sky->setColor("_SkyTint", kSkyTint);
    sky->setColor("_GroundColor", sd::Color(0.3f, 0.28f, 0.25f));
    e.service<sd::RenderSettings>().setSkybox(sky);
    e.service<sd::RenderSettings>().setAmbientLight(sd::Color(0.5f, 0.5f, 0.5f));

    auto& sun = s.create("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    auto& light = sun.addComponent<sd::Light>();
    light.lightType = sd::LightType::Directional;
    light.intensity = 0.8f;

    auto& road = s.create("Road");
    auto& rr = road.addComponent<sd::Renderer>();
    rr.size = {12, 0.5f, 400};
    rr.center = {0, -0.25f, 150};
    rr.setSharedMaterial(std::make_shared<sd::Material>("Road", kRoad));

    auto& car = s.create("Car");
    car.transform().setPosition({0, 0.6f, 8});
    auto& cr = car.addComponent<sd::Renderer>();
    cr.shape = sd::MeshShape::Car;
    cr.size = {1.9f, 1.2f, 4.2f};
    cr.setSharedMaterials({std::make_shared<sd::Material>("Paint", kCarPaint),
                           std::make_shared<sd::Material>("Glass", sd::Color(0.1f, 0.1f, 0.15f))});

    auto& cam = s.create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 3, 0});
    cam.transform().lookAt({0, 1.5f, 14});
    cam.addComponent<sd::Camera>();
}

// Saves IMG as NAME.png in $STUNTDRIVE_TEST_PNG_DIR when that is set, to look at by eye.
inline void keepIfAsked(const sd::gfx::Image& img, const char* name) {
    if (const char* dir = std::getenv("STUNTDRIVE_TEST_PNG_DIR"))
        sd::gfx::writePng(std::filesystem::path(dir) / (std::string(name) + ".png"), img);
}

// A hidden, silent window; full size when the pictures are kept (the README's screenshots).
inline sd::WindowOptions hiddenWindow() {
    sd::WindowOptions o;
    const bool keep = std::getenv("STUNTDRIVE_TEST_PNG_DIR") != nullptr;
    o.width = keep ? 1280 : 640;
    o.height = keep ? 720 : 360;
    o.hidden = true;
    o.sound = false;
    return o;
}

// Where world point P shows in IMG, seen by the main camera (pixels from the top left), or
// nothing when it is behind the camera.
inline std::optional<std::pair<int, int>> onScreen(const sd::gfx::Image& img, sd::Vec3 p) {
    sd::Camera* cam = sd::Camera::main(sd::Engine::current());
    if (!cam) return std::nullopt;
    sd::Transform& t = cam->transform();
    float aspect = static_cast<float>(img.width) / static_cast<float>(img.height);
    sd::gfx::Mat4 vp = sd::gfx::Mat4::perspective(cam->fieldOfView, aspect, cam->nearClip, cam->farClip) *
                       sd::gfx::Mat4::view(t.position(), t.rotation());
    if (dot(p - t.position(), t.forward()) <= 0) return std::nullopt;
    sd::Vec3 ndc = vp.transformPoint(p);
    return std::pair{static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(img.width)),
                     static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(img.height))};
}

inline bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Pixels within TOLERANCE (per channel, 0..255) of a colour whose hue matches WANT: the
// share of the image's pixels whose colour direction is close to WANT's.
inline double shareLike(const sd::gfx::Image& img, bool (*match)(int r, int g, int b)) {
    size_t n = 0, total = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
    for (size_t i = 0; i < total; ++i) {
        const uint8_t* p = &img.pixels[i * 4];
        if (match(p[0], p[1], p[2])) ++n;
    }
    return total ? static_cast<double>(n) / static_cast<double>(total) : 0;
}

inline bool bluish(int r, int g, int b) { return b > 120 && b > r + 40 && b > g + 10; }
inline bool greyish(int r, int g, int b) {
    return r > 40 && r < 200 && std::abs(r - g) < 12 && std::abs(g - b) < 12;
}
inline bool reddish(int r, int g, int b) { return r > 90 && r > g * 2 && r > b * 2; }

}  // namespace wtest
