#include "content/tk/Cars.h"

#include "content/PlayerCar.h"
#include "content/models/Models.h"

#include <memory>

#include "content/garage/CarParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/look/Animation.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"
#include "platform/look/TrailRenderer.h"
#include "platform/physics/Components.h"

namespace content {

// The list is built on the first call and lives until the program ends, so callers may keep
// references to its entries.
const std::vector<CarLook>& tkCarRoster() {
    // Sizes, colours and tuning differ so that each car feels its own; later cars are faster.
    static const std::vector<CarLook> roster = {
        {"Corolla", {0.85f, 0.1f, 0.1f}, 4.3f, 1.8f, 1.4f, 1200, 170},
        {"Hatch", {0.1f, 0.45f, 0.9f}, 3.9f, 1.7f, 1.45f, 1050, 165},
        {"Coupe", {0.95f, 0.75f, 0.1f}, 4.4f, 1.85f, 1.3f, 1250, 185},
        {"Pickup", {0.3f, 0.55f, 0.25f}, 5.0f, 1.95f, 1.7f, 1700, 160},
        {"Roadster", {0.9f, 0.9f, 0.92f}, 4.0f, 1.75f, 1.2f, 1000, 190},
        {"Muscle", {0.15f, 0.15f, 0.15f}, 4.8f, 1.9f, 1.35f, 1500, 200},
        {"Rally", {0.95f, 0.45f, 0.05f}, 4.2f, 1.8f, 1.4f, 1150, 195},
        {"Police", {0.1f, 0.12f, 0.35f}, 4.9f, 1.9f, 1.45f, 1550, 205},
        {"Sport", {0.6f, 0.05f, 0.6f}, 4.5f, 1.9f, 1.2f, 1300, 215},
        {"Rovaro", {0.05f, 0.75f, 0.75f}, 4.6f, 1.95f, 1.15f, 1350, 230},
    };
    return roster;
}

namespace {

// Each car's silhouette: a saloon, a hatchback, a fastback coupé, a pickup, an open roadster, a
// long-bonneted muscle car, a raised rally car, a police saloon, a low sports car and a wedge.
models::CarStyle tkCarStyle(int index) {
    // Starts from the CarStyle defaults, and each case sets only what differs. Length, width and
    // ground height are filled in later by buildCarTemplate.
    models::CarStyle s;
    switch (index) {
        case 0: s.cabinLength = 0.46f; s.cabinOffset = -0.05f; break;
        case 1: s.cabinLength = 0.6f; s.cabinOffset = -0.12f; s.cabinHeight = 0.62f; s.noseHeight = 0.08f; break;
        case 2: s.cabinLength = 0.44f; s.cabinOffset = -0.1f; s.cabinHeight = 0.45f; s.bodyHeight = 0.56f; s.noseHeight = 0.14f; break;
        // The cabin is short and sits ahead of the middle to leave room for the bed: on the 5 m
        // pickup it is 1.5 m long and centred 0.4 m forward, with about 2.15 m behind it.
        case 3:
            s.cabinLength = 0.3f; s.cabinOffset = 0.08f; s.cabinHeight = 0.62f; s.bodyHeight = 0.72f;
            s.clearance = 0.3f; s.pickupBed = true; s.noseHeight = 0.06f;
            break;
        case 4: s.openTop = true; s.cabinLength = 0.36f; s.cabinOffset = -0.12f; s.bodyHeight = 0.55f; s.noseHeight = 0.12f; break;
        case 5:
            s.cabinLength = 0.36f; s.cabinOffset = -0.14f; s.cabinHeight = 0.48f; s.noseHeight = 0.12f;
            s.bonnetScoop = true; s.stripe = sd::Color(0.95f, 0.95f, 0.95f);
            break;
        case 6: s.clearance = 0.3f; s.cabinLength = 0.5f; s.cabinHeight = 0.58f; s.roofLamps = true; break;
        case 7: s.cabinLength = 0.46f; s.cabinOffset = -0.06f; s.lightBar = true; s.stripe = sd::Color(0.92f, 0.92f, 0.95f); break;
        case 8:
            s.cabinLength = 0.36f; s.cabinOffset = -0.06f; s.cabinHeight = 0.4f; s.bodyHeight = 0.5f;
            s.clearance = 0.18f; s.noseHeight = 0.16f;
            break;
        // Serves index 9, the last car.
        default:
            s.cabinLength = 0.4f; s.cabinOffset = -0.04f; s.cabinHeight = 0.38f; s.bodyHeight = 0.48f;
            s.clearance = 0.16f; s.noseHeight = 0.2f; s.cabinWidth = 0.8f; s.stripe = sd::Color(0.05f, 0.05f, 0.06f);
            break;
    }
    return s;
}

// The default is the same colour that models::wheels uses when given none.
sd::Color tkRimColour(int index) {
    switch (index) {
        case 5: return {0.12f, 0.12f, 0.13f};  // black rims on the muscle car
        case 6: return {0.9f, 0.75f, 0.3f};    // gold on the rally car
        case 9: return {0.2f, 0.8f, 0.85f};
        default: return {0.75f, 0.77f, 0.8f};
    }
}

sd::GameObject& child(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec3 pos) {
    sd::GameObject& g = s.create(name, parent);
    g.transform().setLocalPosition(pos);
    return g;
}

}  // namespace

sd::GameObject& buildCarTemplate(sd::Scene& scene, int index, const std::function<void(sd::GameObject&)>& extra) {
    const CarLook& look = tkCarRoster().at(static_cast<size_t>(index));
    sd::GameObject& car = scene.createTemplate(look.name);
    car.transform().setPosition({0, 1, 0});
    auto& controller = fitPlayerCar(car, look.mass, look.topSpeed, look.width, look.length);
    const auto& v = controller.layout;
    car.addComponent<sd::Animation>().playAutomatically = false;

    auto paint = std::make_shared<sd::Material>(look.name + " Paint", look.paint);
    paint->setFloat("_Glossiness", 0.6f);  // a clear coat over the colour
    models::CarStyle style = tkCarStyle(index);
    style.length = look.length;
    style.width = look.width;
    style.groundY = -0.35f - v.wheelRadius;
    // The wheels are drawn where the car's own wheels run, set a few centimetres out so their
    // tyres stand proud of the body.
    models::WheelLayout& wheels = style.wheels;
    wheels.halfTrack = look.width * 0.5f - 0.05f;
    wheels.frontZ = v.frontAxleZ;
    wheels.rearZ = v.rearAxleZ;
    wheels.radius = v.wheelRadius;
    wheels.width = index == 5 || index == 8 || index == 9 ? 0.3f : 0.26f;
    models::carBody(scene, car, style, paint);
    models::wheels(scene, car, wheels, tkRimColour(index));

    // The car's sounds: the pause menu switches this whole object off.
    sd::GameObject& audio = child(scene, car, "All Audio Sources", {});
    auto& engine = child(scene, audio, "Engine", {}).addComponent<sd::AudioSource>();
    engine.clip = sd::AudioClip("engine", 2.0f);
    engine.loop = true;
    child(scene, audio, "Skid", {}).addComponent<sd::AudioSource>().playOnAwake = false;

    // Boost trails, in two sets paired by index (exhausts and tail lights).
    for (int side = 0; side < 2; ++side) {
        float x = side ? 0.45f : -0.45f;
        sd::GameObject& exhaust = child(scene, car, side ? "Exhaust R" : "Exhaust L", {x, -0.2f, -look.length * 0.5f});
        exhaust.tag = "trials";
        auto& t1 = exhaust.addComponent<sd::TrailRenderer>();
        t1.emitting = false;
        t1.width = 0.3f;
        t1.color = sd::Color(0.3f, 0.6f, 1.0f);
        sd::GameObject& light = child(scene, car, side ? "Tail R" : "Tail L", {x * 1.6f, 0.2f, -look.length * 0.5f});
        light.tag = "trails";
        auto& t2 = light.addComponent<sd::TrailRenderer>();
        t2.emitting = false;
        t2.width = 0.15f;
        t2.color = sd::Color(1.0f, 0.2f, 0.2f);
    }
    // Tyre sets and spoilers of the paint shop, the spoilers on the boot lid of the body above.
    fitCarParts(scene, car, index + 1, look.paint,
                {style.groundY + style.clearance + style.bodyHeight, -look.length * 0.5f, look.width});
    if (extra) extra(car);
    return car;
}

}  // namespace content
