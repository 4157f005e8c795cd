#include "content/classic/ClassicCars.h"

#include <algorithm>
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"

namespace content::classic {

const std::vector<ClassicCar>& classicCarRoster() {
    // From a light, forgiving starter to a low, stiff, fast supercar; the pickup is heavy and soft.
    static const std::vector<ClassicCar> roster = {
        {"Rookie", {0.85f, 0.12f, 0.1f}, {0.95f, 0.95f, 0.95f}, 3.9f, 1.75f, 1.45f, 1050, 160, 30, 0.34f, false, 0},
        {"Sprinter", {0.98f, 0.78f, 0.08f}, {0.1f, 0.1f, 0.1f}, 4.2f, 1.8f, 1.35f, 1120, 175, 34, 0.34f, true, 2000},
        {"Dune", {0.95f, 0.5f, 0.1f}, {0.25f, 0.2f, 0.15f}, 4.8f, 1.95f, 1.75f, 1550, 168, 24, 0.4f, false, 4500},
        {"Bandit", {0.12f, 0.12f, 0.14f}, {0.9f, 0.7f, 0.1f}, 4.7f, 1.9f, 1.35f, 1480, 192, 32, 0.35f, false, 8000},
        {"Falcon", {0.1f, 0.35f, 0.9f}, {0.95f, 0.95f, 1.0f}, 4.4f, 1.88f, 1.25f, 1260, 208, 38, 0.34f, true, 14000},
        {"Viper", {0.1f, 0.75f, 0.3f}, {0.05f, 0.05f, 0.05f}, 4.5f, 1.95f, 1.15f, 1200, 228, 44, 0.33f, true, 25000},
    };
    return roster;
}

namespace {

sd::GameObject& part(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec3 pos,
                     sd::MeshShape shape, sd::Vec3 size, const sd::MaterialPtr& m) {
    sd::GameObject& g = s.create(name, parent);
    g.transform().setLocalPosition(pos);
    auto& r = g.addComponent<sd::Renderer>();
    r.shape = shape;
    r.size = size;
    r.setSharedMaterial(m);
    return g;
}

float share(float v, float lo, float hi) { return std::clamp((v - lo) / (hi - lo), 0.05f, 1.0f); }

}  // namespace

sd::GameObject& buildClassicCar(sd::Scene& scene, int index, const std::function<void(sd::GameObject&)>& extra) {
    const ClassicCar& c = classicCarRoster().at(static_cast<size_t>(index));
    sd::GameObject& car = scene.createTemplate(c.name);
    car.tag = "Player";

    car.addComponent<sd::Rigidbody>().setMass(c.mass);
    auto& controller = car.addComponent<sd::CarController>();
    controller.maxspeed = c.topSpeed;
    auto& v = controller.layout;
    v.mass = c.mass;
    v.chassisHalfExtents = btVector3(c.width * 0.5f, 0.35f, c.length * 0.5f);
    v.halfTrack = c.width * 0.5f - 0.12f;
    v.frontAxleZ = c.length * 0.5f - 0.8f;
    v.rearAxleZ = -(c.length * 0.5f - 0.85f);
    v.topSpeedKmh = c.topSpeed;
    v.suspensionStiffness = c.suspensionStiffness;
    v.wheelRadius = c.wheelRadius;

    auto paint = std::make_shared<sd::Material>(c.name + " Paint", c.paint);
    auto trim = std::make_shared<sd::Material>(c.name + " Trim", c.trim);
    auto glass = std::make_shared<sd::Material>("Glass", sd::Color(0.12f, 0.16f, 0.22f));
    auto tyre = std::make_shared<sd::Material>("Tyre", sd::Color(0.07f, 0.07f, 0.07f));
    sd::GameObject& body = part(scene, car, "Body", {0, 0.1f, 0}, sd::MeshShape::Car,
                                {c.width, c.height - 0.3f, c.length}, paint);
    body.getComponent<sd::Renderer>()->setSharedMaterials({paint, glass});
    // Racing stripes over the bonnet and the roof.
    part(scene, body, "Stripe", {0, (c.height - 0.3f) * 0.5f - 0.02f, 0.4f}, sd::MeshShape::Box,
         {c.width * 0.16f, 0.03f, c.length * 0.8f}, trim);
    if (c.spoiler) {
        part(scene, car, "Spoiler", {0, c.height * 0.55f, -c.length * 0.5f + 0.25f}, sd::MeshShape::Box,
             {c.width * 0.9f, 0.06f, 0.35f}, trim);
        for (float side : {-1.0f, 1.0f})
            part(scene, car, "SpoilerMount", {side * c.width * 0.3f, c.height * 0.45f, -c.length * 0.5f + 0.3f},
                 sd::MeshShape::Box, {0.06f, 0.22f, 0.12f}, trim);
    }
    const float wx = c.width * 0.5f - 0.12f;
    const char* wheels[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int i = 0; i < 4; ++i) {
        const float wz = i < 2 ? v.frontAxleZ : v.rearAxleZ;
        part(scene, car, wheels[i], {i % 2 ? wx : -wx, -0.35f, wz}, sd::MeshShape::Wheel,
             {0.26f, c.wheelRadius * 2, c.wheelRadius * 2}, tyre);
    }
    sd::GameObject& sound = scene.create("EngineSound", car);
    auto& engineSound = sound.addComponent<sd::AudioSource>();
    engineSound.clip = sd::AudioClip("engine", 2.0f);
    engineSound.loop = true;
    if (extra) extra(car);
    return car;
}

CarStats classicCarStats(int index, sd::GameObject& carTemplate) {
    const ClassicCar& c = classicCarRoster().at(static_cast<size_t>(index));
    CarStats s;
    s.CarModel = sd::Ref<sd::GameObject>(&carTemplate);
    s.objectName = c.name;
    s.Acceleration = share(230.0f / (c.mass / 1000.0f), 130, 230);  // power to weight
    s.Handling = share(c.suspensionStiffness - c.height * 6, 12, 40);
    s.Grip = share(c.width * c.wheelRadius, 0.5f, 0.8f);
    s.TopSpeed = share(c.topSpeed, 140, 230);
    s.Price = c.price;
    return s;
}

std::vector<CarStats> buildClassicRoster(sd::Scene& scene, const std::function<void(sd::GameObject&)>& extra) {
    std::vector<CarStats> stats;
    for (size_t i = 0; i < classicCarRoster().size(); ++i) {
        const int index = static_cast<int>(i);
        stats.push_back(classicCarStats(index, buildClassicCar(scene, index, extra)));
    }
    return stats;
}

}  // namespace content::classic
