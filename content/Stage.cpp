/*
 * Assembles the objects that scene set-ups have in common and hands each back by reference, so the
 * caller can go on adding to it. The placing helper underlies the lights, cameras and route
 * points, which therefore take positions local to their parent. In a driving scene the order of
 * calls matters: the camera, gas pedal and post-process volume must exist before the boost button,
 * which stores handles to them in the boost controller.
 */
#include "content/Stage.h"

#include "content/ui/UiBuilder.h"
#include "platform/car/CarComponents.h"
#include "platform/look/Animator.h"
#include "platform/look/Camera.h"
#include "platform/look/RenderSettings.h"
#include "platform/traffic/Traffic.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/window/camera/ChaseCamera.h"

namespace content {

sd::GameObject& at(sd::Scene& s, sd::GameObject* parent, const std::string& name, sd::Vec3 pos,
                   sd::Quat rot) {
    sd::GameObject& g = s.create(name, parent);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalRotation(rot);
    return g;
}

// Has no default for the yaw, so a call that gives no turn picks the quaternion version above.
sd::GameObject& at(sd::Scene& s, sd::GameObject* parent, const std::string& name, sd::Vec3 pos,
                   float yaw) {
    return at(s, parent, name, pos, sd::Quat::euler(0, yaw, 0));
}

// Switches the object off at once as well as wrapping it, so finish any set-up that needs it
// active before calling.
Obj hidden(sd::GameObject& object) {
    object.setActive(false);
    return Obj(object);
}

sd::Light& directionalLight(sd::Scene& s, const std::string& name, sd::Vec3 pos, sd::Quat rot,
                            float intensity, sd::Color color) {
    auto& light = at(s, nullptr, name, pos, rot).addComponent<sd::Light>();
    light.lightType = sd::LightType::Directional;
    light.intensity = intensity;
    light.color = color;
    return light;
}

// Leaving the exposure out keeps the material's own value, whereas an explicit 0 is written, which
// is why it is an optional and not a plain float.
sd::MaterialPtr skyMaterial(const std::string& name, sd::Color tint, sd::Color ground,
                            std::optional<float> exposure) {
    auto sky = std::make_shared<sd::Material>(name);
    sky->setColor("_SkyTint", tint);
    sky->setColor("_GroundColor", ground);
    if (exposure) sky->setFloat("_Exposure", *exposure);
    sky->setFloat("_Clouds", 0.45f);
    return sky;
}

void setSky(sd::Scene& s, sd::MaterialPtr sky, sd::Color ambient) {
    // These settings are a service of the engine, not an object in the scene, so a later call
    // replaces the sky and ambient light set by an earlier one.
    auto& look = s.engine().service<sd::RenderSettings>();
    look.setSkybox(std::move(sky));
    look.setAmbientLight(ambient);
}

sd::GameObject& mainCamera(sd::Scene& s, sd::Vec3 pos, float fieldOfView, sd::Quat rot) {
    sd::GameObject& cam = at(s, nullptr, "Main Camera", pos, rot);
    cam.tag = "MainCamera";
    cam.addComponent<sd::Camera>().fieldOfView = fieldOfView;
    return cam;
}

// Passes no rotation, so the camera starts unturned at the given position, with the chase
// component on the same object as the camera.
sd::GameObject& chaseCamera(sd::Scene& s, sd::Vec3 pos, float fieldOfView, float distance,
                            float height, bool animated) {
    sd::GameObject& cam = mainCamera(s, pos, fieldOfView);
    if (animated) cam.addComponent<sd::Animator>();
    auto& chase = cam.addComponent<sd::ChaseCamera>();
    chase.distance = distance;
    chase.height = height;
    return cam;
}

sd::PostProcessVolume& postProcess(sd::Scene& s) {
    auto& volume = s.create("PostProcess").addComponent<sd::PostProcessVolume>();
    volume.profile.addChromaticAberration();
    return volume;
}

// The size shapes the pedal's box alone; the caption keeps its fixed 180 by 80 area, so a much
// smaller pedal would be overrun by its text.
sd::GameObject& gasPedal(sd::Scene& s, sd::GameObject& parent, sd::Vec2 pos, sd::Vec2 size) {
    sd::GameObject& gas = ui::box(s, parent, "Gas", pos, size);
    auto& look = gas.addComponent<sd::Image>();
    look.color = sd::Color(0.15f, 0.7f, 0.3f, 0.75f);
    look.sprite = ui::kButtonSprite;
    gas.addComponent<sd::GasPedal>();
    ui::label(s, gas, "Text", {0, 0}, {180, 80}, "GAS", 44);
    return gas;
}

sd::GameObject& boostButton(sd::Scene& s, sd::GameObject& parent, noscontroller& nos,
                            const BoostButtonLook& look, sd::GameObject& cam, sd::GameObject& gas,
                            sd::PostProcessVolume& volume) {
    sd::GameObject& button = ui::box(s, parent, "NOS", look.pos, {look.size, look.size});
    auto& face = button.addComponent<sd::Image>();
    face.color = sd::Color(0.1f, 0.3f, 0.9f, 0.75f);
    face.sprite = ui::kRoundSprite;
    auto& events = button.addComponent<sd::EventTrigger>();
    // The handlers are bound by name as text, so renaming them in the controller means changing
    // these strings too. Both are needed: the press starts the boost and the release ends it.
    events.pointerDown.add(nos, "mouseDown");
    events.pointerUp.add(nos, "mouseUp");
    auto& gauge = ui::image(s, button, "Gauge", {0, look.gaugeY}, look.gaugeSize,
                            sd::Color(0.3f, 0.9f, 1.0f, 0.95f));
    gauge.imageType = sd::ImageType::Filled;
    gauge.sprite = ui::kBarSprite;
    // The gauge lies on top of the button, so it must let touches through or it would take presses
    // meant for the button.
    gauge.raycastTarget = false;
    ui::label(s, button, "Text", {0, 0}, look.labelSize, "NOS", look.font);
    // The controller gets its scene objects from here; a new field that points at the button,
    // camera or pedal belongs in this block.
    nos._img = sd::Ref<sd::GameObject>(gauge.gameObject());
    nos.nos_button = sd::Ref<sd::GameObject>(button);
    nos._rccCam = sd::Ref<sd::GameObject>(cam);
    nos._gas = sd::Ref<sd::GameObject>(gas);
    nos.vol = sd::Ref<sd::PostProcessVolume>(&volume);
    return button;
}

// Builds a root with the spawner on it and a child route whose points are created in driving
// order. An empty loop gives a route without points.
sd::GameObject& trafficSystem(sd::Scene& s, sd::GameObject* parent, const std::string& name,
                              const std::vector<sd::Vec3>& loop, sd::GameObject& carTemplate,
                              const TrafficLoop& drive) {
    sd::GameObject& sys = s.create(name, parent);
    sd::GameObject& route = s.create("Route", &sys);
    auto& waypoints = route.addComponent<sd::WaypointRoute>();
    waypoints.loop = true;
    for (size_t i = 0; i < loop.size(); ++i) {
        // In reverse the points are read from the end: with four points, i = 0 takes loop[3] and i
        // = 3 takes loop[0].
        sd::Vec3 p = loop[drive.reverse ? loop.size() - 1 - i : i];
        if (drive.reverse)
            p = {p.x * drive.laneScale, p.y, p.z * drive.laneScale};  // the other lane
        // Scaling pulls towards the route's origin, so the loop should be laid out around it for
        // an even lane gap. With a lane scale of 0.9, (100, 0, 50) becomes (90, 0, 45); the height
        // is kept. Going forward, the lane scale is ignored.
        at(s, &route, "Point " + std::to_string(i), p);
    }
    auto& spawner = sys.addComponent<sd::TrafficSpawner>();
    spawner.carTemplate = sd::Ref<sd::GameObject>(carTemplate);
    spawner.route = sd::Ref<sd::WaypointRoute>(&waypoints);
    spawner.count = drive.count;
    spawner.recycleDistance = drive.recycleDistance;
    // Done on the root after the wiring, so the one object returned is the switch for the whole
    // system.
    sys.setActive(false);
    return sys;
}

}  // namespace content
