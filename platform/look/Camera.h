#pragma once
// A view into the scene from the object's pose (looking along its forward). The window draws
// the enabled cameras on active objects in order of `depth`, lowest first; the main camera is
// the first enabled camera on an active object tagged "MainCamera".
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace sd {

enum class CameraClear { Skybox, SolidColor, DepthOnly };
std::span<const std::string_view> enumNames(CameraClear);

class Camera : public Behaviour {
    SD_COMPONENT(Camera, Behaviour)
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    static void describe(Describe<Camera>& d) {
        d.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClip", &Camera::nearClip)
            .field("farClip", &Camera::farClip)
            .field("depth", &Camera::depth)
            .field("clearFlags", &Camera::clearFlags)
            .field("backgroundColor", &Camera::backgroundColor);
    }

    // Camera.main; null when there is none.
    static Camera* main(const Engine& engine);
    // Enabled cameras on active objects, by depth (creation order among equals).
    static std::vector<Camera*> allCameras(const Engine& engine);
};

}  // namespace sd
