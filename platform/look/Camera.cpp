/*
 * Searches the engine's objects for cameras on every call and keeps no list here, so a change of
 * tag, depth or enabled state shows at the next call.
 */
#include "platform/look/Camera.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"

namespace sd {

SD_REGISTER(Camera)

std::span<const std::string_view> enumNames(CameraClear) {
    static constexpr std::array<std::string_view, 3> names{"Skybox", "SolidColor", "DepthOnly"};
    return names;
}

Camera* Camera::main(const Engine& engine) {
    for (Camera* c : engine.findObjectsOfType<Camera>())
        if (c->enabled() && c->compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(const Engine& engine) {
    std::vector<Camera*> out;
    for (Camera* c : engine.findObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // The stable sort keeps search order among equals: depths 1, 0, 1 become 0, first 1, second 1.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace sd
