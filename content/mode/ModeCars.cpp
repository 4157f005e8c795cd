#include "content/mode/ModeCars.h"

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/look/Light.h"
#include "platform/look/Renderer.h"

namespace content {

const std::vector<ModeCarLook>& modeCarRoster() {
    // From a cheap city hatch to a supercar: each costs more and goes faster.
    static const std::vector<ModeCarLook> roster = {
        {"City Hatch", 4.0f, 1.75f, 1.45f, 1100, 165, 0},
        {"Street Coupe", 4.4f, 1.85f, 1.3f, 1250, 180, 3000},
        {"Muscle", 4.8f, 1.9f, 1.35f, 1500, 195, 6000},
        {"Rally Four", 4.2f, 1.8f, 1.4f, 1150, 205, 10000},
        {"Supercar", 4.5f, 1.95f, 1.15f, 1350, 225, 15000},
    };
    return roster;
}

sd::MaterialPtr playerPaint() {
    return std::make_shared<sd::Material>("Player Paint",
                                          sd::Color(1, 0.92156863f, 0.015686275f, 1));
}

namespace {
sd::GameObject& child(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec3 pos) {
    sd::GameObject& g = s.create(name, parent);
    g.transform().setLocalPosition(pos);
    return g;
}
}  // namespace

sd::GameObject& buildCarLooks(sd::Scene& s, sd::GameObject& parent, const ModeCarLook& look,
                              sd::MaterialPtr paint) {
    sd::GameObject& body = child(s, parent, "Body", {0, 0.1f, 0});
    auto& r = body.addComponent<sd::Renderer>();
    r.shape = sd::MeshShape::Car;
    r.size = {look.width, look.height - 0.3f, look.length};
    r.setSharedMaterials({std::move(paint),
                          std::make_shared<sd::Material>("Glass", sd::Color(0.12f, 0.16f, 0.22f))});
    auto tyre = std::make_shared<sd::Material>("Tyre", sd::Color(0.07f, 0.07f, 0.07f));
    const float wx = look.width * 0.5f - 0.1f, wz = look.length * 0.5f - 0.8f;
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int i = 0; i < 4; ++i) {
        auto& w = child(s, parent, names[i], {i % 2 ? wx : -wx, -0.35f, i < 2 ? wz : -wz})
                      .addComponent<sd::Renderer>();
        w.shape = sd::MeshShape::Wheel;
        w.size = {0.25f, 0.68f, 0.68f};
        w.setSharedMaterial(tyre);
    }
    auto headMat = std::make_shared<sd::Material>("Headlight", sd::Color(1, 0.97f, 0.85f));
    headMat->setColor("_EmissionColor", sd::Color(1, 0.95f, 0.8f));
    auto tailMat = std::make_shared<sd::Material>("Taillight", sd::Color(0.8f, 0.05f, 0.05f));
    tailMat->setColor("_EmissionColor", sd::Color(0.9f, 0.05f, 0.05f));
    for (int side = 0; side < 2; ++side) {
        const float x = (side ? 1 : -1) * (look.width * 0.5f - 0.3f);
        auto& head =
            child(s, parent, side ? "Headlight R" : "Headlight L", {x, 0.05f, look.length * 0.5f})
                .addComponent<sd::Renderer>();
        head.shape = sd::MeshShape::Box;
        head.size = {0.35f, 0.14f, 0.06f};
        head.setSharedMaterial(headMat);
        auto& tail =
            child(s, parent, side ? "Taillight R" : "Taillight L", {x, 0.1f, -look.length * 0.5f})
                .addComponent<sd::Renderer>();
        tail.shape = sd::MeshShape::Box;
        tail.size = {0.35f, 0.12f, 0.06f};
        tail.setSharedMaterial(tailMat);
    }
    return body;
}

sd::GameObject& buildModePlayerCar(sd::Scene& s, int index, sd::MaterialPtr paint) {
    const ModeCarLook& look = modeCarRoster().at(static_cast<size_t>(index));
    sd::GameObject& car = s.create(look.name);
    car.tag = "Player";
    car.transform().setPosition({0, 1, 0});
    auto& body = car.addComponent<sd::Rigidbody>();
    body.setMass(look.mass);
    auto& controller = car.addComponent<sd::CarController>();
    controller.maxspeed = look.topSpeed;
    auto& v = controller.layout;
    v.mass = look.mass;
    v.chassisHalfExtents = btVector3(look.width * 0.5f, 0.35f, look.length * 0.5f);
    v.halfTrack = look.width * 0.5f - 0.1f;
    v.frontAxleZ = look.length * 0.5f - 0.8f;
    v.rearAxleZ = -(look.length * 0.5f - 0.8f);
    v.topSpeedKmh = look.topSpeed;
    buildCarLooks(s, car, look, std::move(paint));
    sd::GameObject& audio = child(s, car, "All Audio Sources", {});
    auto& engineSound = child(s, audio, "Engine", {}).addComponent<sd::AudioSource>();
    engineSound.clip = sd::AudioClip("engine", 2.0f);
    engineSound.loop = true;
    car.setActive(false);
    return car;
}

}  // namespace content
