/*
 * Builds the room the cars are shown in, and the orbit camera that circles them. The garage calls
 * buildShowroom and orbitCamera separately and adds its own cars and screens, while
 * addMenuShowroom combines both with a CarShowcase for the main menu. The sky and ambient light
 * are set on the engine's shared render settings, so a scene that wants other values must set them
 * after this.
 */
#include "content/looks/Surfaces.h"
#include "content/garage/Showroom.h"

#include <memory>
#include <string>

#include "content/Stage.h"
#include "content/models/Models.h"
#include "content/tk/Cars.h"
#include "garage/CarShowcase.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/Material.h"
#include "platform/look/RenderSettings.h"
#include "platform/physics/Components.h"
#include "scenery/CameraRotate.h"

namespace content {

void buildShowroom(sd::Scene& s) {
    auto& look = s.engine().service<sd::RenderSettings>();
    auto sky = skyMaterial("Garage Sky", Color(0.08f, 0.1f, 0.16f), Color(0.04f, 0.045f, 0.06f), 0.8f);
    sky->setFloat("_Clouds", 0);  // indoors
    look.setSkybox(sky);
    look.setAmbientLight(Color(0.42f, 0.44f, 0.5f, 0));

    GameObject& stage = s.create("Stage");
    // The floor is 1 thick and centred at -0.5, which puts its surface at height 0, where the
    // turntable and walls start.
    GameObject& floor = at(s, &stage, "Floor", {0, -0.5f, 0});
    models::part(s, floor, "Tiles", sd::MeshShape::Box, {}, {60, 1, 60},
                 {looks::setSurface(models::mat("Garage Floor", Color(0.16f, 0.17f, 0.2f)), looks::Surface::Concrete)});
    floor.addComponent<sd::BoxCollider>().size = {60, 1, 60};
    models::part(s, stage, "Turntable", sd::MeshShape::Cylinder, {0, 0.03f, 0}, {7.5f, 0.06f, 7.5f},
                 {looks::setSurface(models::mat("Turntable", Color(0.32f, 0.34f, 0.4f)), looks::Surface::Concrete)});
    // Wider and lower than the turntable, so only its glowing rim shows around the edge.
    models::part(s, stage, "TurntableRing", sd::MeshShape::Cylinder, {0, 0.02f, 0}, {7.9f, 0.04f, 7.9f},
                 {models::mat("Ring", Color(0.85f, 0.45f, 0.1f), Color(0.2f, 0.1f, 0.01f))});
    const auto wall = looks::setSurface(models::mat("Garage Wall", Color(0.22f, 0.24f, 0.3f)), looks::Surface::Wall);
    const auto strip = models::mat("Light Strip", Color(0.9f, 0.95f, 1.0f), Color(0.8f, 0.85f, 1.0f));
    for (int i = 0; i < 3; ++i) {
        const float yaw = -60.0f + 60.0f * static_cast<float>(i);
        // Each wall hangs from an empty object at the origin, so the yaw of -60, 0 or 60 swings it
        // round the turntable, still facing the centre. At distance 14 a closed hexagon needs
        // sides of about 16.2, so panels 15 wide never cut into each other.
        GameObject& panel = at(s, &stage, "Wall " + std::to_string(i + 1), {}, Quat::euler(0, yaw, 0));
        models::part(s, panel, "Panel", sd::MeshShape::Box, {0, 3, -14}, {15, 6, 0.4f}, {wall});
        // The wall's front face is at -13.8 and the back of the strip at -13.75, so the strips
        // float just clear of it and do not flicker.
        models::part(s, panel, "Strip", sd::MeshShape::Box, {0, 4.6f, -13.7f}, {13, 0.15f, 0.1f}, {strip});
        models::part(s, panel, "Strip Low", sd::MeshShape::Box, {0, 0.6f, -13.7f}, {13, 0.08f, 0.1f}, {strip});
    }
    directionalLight(s, "Key Light", {0, 10, 0}, Quat::euler(55, -35, 0), 1.0f);
    directionalLight(s, "Rim Light", {0, 10, 0}, Quat::euler(30, 150, 0), 0.45f, Color(0.7f, 0.8f, 1.0f));
    for (float x : {-4.0f, 4.0f}) {
        auto& spot = at(s, nullptr, x < 0 ? "Lamp L" : "Lamp R", {x, 4.5f, 2}).addComponent<sd::Light>();
        spot.lightType = sd::LightType::Point;
        spot.range = 12;
        spot.intensity = 0.8f;
        spot.color = Color(1.0f, 0.93f, 0.82f);
    }
}

// Does not move CAM: it has to stand at CAMPOS already, and its distance to TARGET should lie
// between the two limits.
CameraRotate& orbitCamera(GameObject& cam, GameObject& target, Vec3 camPos, float minDistance,
                          float maxDistance, int yMaxLimit) {
    auto& orbit = cam.addComponent<CameraRotate>();
    orbit.targetObject = Obj(target);
    orbit.averageDistance = distance(camPos, target.transform().position());
    orbit.minDistance = minDistance;
    orbit.maxDistance = maxDistance;
    // Keeps the camera slightly above the target's height, so dragging cannot take it under the
    // floor.
    orbit.yMinLimit = 3;
    orbit.yMaxLimit = yMaxLimit;
    orbit.xSpeed = 120;
    orbit.ySpeed = 80;
    return orbit;
}

void addMenuShowroom(sd::Scene& s) {
    buildShowroom(s);
    auto& showcase = s.create("Showcase").addComponent<CarShowcase>();
    // Follows the roster's length, so a car added there joins the showcase at the same index.
    for (int i = 0; i < static_cast<int>(tkCarRoster().size()); ++i)
        showcase.cars.emplace_back(&buildCarTemplate(s, i, nullptr));
    showcase.point = sd::Ref<GameObject>(at(s, nullptr, "DisplayPoint", {0, 0.72f, 0}, Quat::euler(0, 25, 0)));
    GameObject& target = at(s, nullptr, "CarTarget", {0, 0.8f, 0});
    const Vec3 camPos{-5.2f, 2.6f, 6.4f};
    GameObject& cam = mainCamera(s, camPos, 50, Quat::lookRotation(target.transform().position() - camPos));
    // The camera starts about 8.4 from the target, inside the range of 5 to 14.
    auto& orbit = orbitCamera(cam, target, camPos, 5, 14, 45);
    orbit.rotateOnOff = 0.3f;  // the menu turns round the car almost at once
}

}  // namespace content
