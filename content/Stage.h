#pragma once
// Small builders every scene's set-up shares: an object placed under a parent, the opening of a
// driving scene, a directional light, a sky material and the sky, the main camera, and the pieces
// the driving scenes share (the chase camera, the post-process volume, the gas pedal, the boost
// button, the traffic loops). Each scene keeps its own values; these only say once how the pieces
// are put together.
#include <optional>
#include <string>
#include <vector>

#include "content/Names.h"
#include "content/front/AdMediator.h"
#include "platform/core/Engine.h"
#include "platform/look/Light.h"
#include "platform/look/Material.h"
#include "platform/look/PostProcessVolume.h"
#include "track/noscontroller.h"

namespace content {

// A new object NAME under PARENT (the scene's top when null) at POS, turned by ROT.
sd::GameObject& at(sd::Scene& s, sd::GameObject* parent, const std::string& name, sd::Vec3 pos,
                   sd::Quat rot = {});
// The same, turned YAW degrees about the vertical.
sd::GameObject& at(sd::Scene& s, sd::GameObject* parent, const std::string& name, sd::Vec3 pos,
                   float yaw);

// A new top-level object NAME holding a T: a scene's controllers, one to an object.
template <class T>
T& controllerObject(sd::Scene& s, const std::string& name) {
    return s.create(name).template addComponent<T>();
}

// A driving scene's opening: the ad mediator's object, then the scene's first controller T on a
// new object NAME, so that its enable runs before anything built after it wakes.
template <class T>
T& openStage(sd::Scene& s, const std::string& name) {
    addAdMediator(s);
    return controllerObject<T>(s, name);
}

// The scene's sky all round and its AMBIENT light.
void setSky(sd::Scene& s, sd::MaterialPtr sky, sd::Color ambient);

// OBJECT switched off: the handle a controller's field keeps to show it when its time comes.
Obj hidden(sd::GameObject& object);

// A directional light on a new top-level object NAME.
sd::Light& directionalLight(sd::Scene& s, const std::string& name, sd::Vec3 pos, sd::Quat rot,
                            float intensity, sd::Color color = sd::Color::white());

// A sky material: its tint overhead, its colour towards the ground and, when given, its
// exposure; fair-weather clouds.
sd::MaterialPtr skyMaterial(const std::string& name, sd::Color tint, sd::Color ground,
                            std::optional<float> exposure = std::nullopt);

// The scene's "Main Camera" at POS, tagged so the renderer and the chase camera find it.
sd::GameObject& mainCamera(sd::Scene& s, sd::Vec3 pos, float fieldOfView, sd::Quat rot = {});

// The driving scenes' main camera: it follows the player's car DISTANCE behind and HEIGHT above.
// ANIMATED adds the animator the scene's camera moves play on.
sd::GameObject& chaseCamera(sd::Scene& s, sd::Vec3 pos, float fieldOfView, float distance,
                            float height, bool animated);

// The "PostProcess" volume with the chromatic aberration the boost turns up.
sd::PostProcessVolume& postProcess(sd::Scene& s);

// The on-screen "GAS" pedal under PARENT: held down it drives the car on.
sd::GameObject& gasPedal(sd::Scene& s, sd::GameObject& parent, sd::Vec2 pos, sd::Vec2 size);

// How the boost button looks: where it sits, its size, and the gauge and label inside it.
struct BoostButtonLook {
    sd::Vec2 pos;
    float size;
    float gaugeY;
    sd::Vec2 gaugeSize;
    sd::Vec2 labelSize;
    int font;
};

// The "NOS" button under PARENT: held down it boosts through NOS, and the filled gauge inside
// shows what is left. NOS is wired to the button, its gauge, the chase camera CAM, the gas
// pedal GAS and the post-process VOLUME it turns up while boosting.
sd::GameObject& boostButton(sd::Scene& s, sd::GameObject& parent, noscontroller& nos,
                            const BoostButtonLook& look, sd::GameObject& cam, sd::GameObject& gas,
                            sd::PostProcessVolume& volume);

// How a traffic system drives its loop: how many cars, the loop's way round (REVERSE drives it
// backwards on the other lane, the loop's points drawn in by LANESCALE towards the middle) and
// how far behind the player its cars are taken back to the loop's front.
struct TrafficLoop {
    int count;
    bool reverse;
    float laneScale;
    float recycleDistance;
};

// A traffic system NAME under PARENT (the scene's top when null): its cars, copies of CARTEMPLATE,
// drive the waypoint route through LOOP. It starts switched off; the scene turns it on.
sd::GameObject& trafficSystem(sd::Scene& s, sd::GameObject* parent, const std::string& name,
                              const std::vector<sd::Vec3>& loop, sd::GameObject& carTemplate,
                              const TrafficLoop& drive);

}  // namespace content
