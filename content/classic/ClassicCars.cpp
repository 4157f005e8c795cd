/*
 * Holds the table of classic cars and turns a row of it into a drivable template and into the
 * figures shown for that car. The row's index is the key throughout, so the template and its stats
 * must be made with the same one. Building starts from the shared player car, adjusts its physics
 * layout, then shapes the visible body and wheels from that layout so the two agree.
 */
#include "content/classic/ClassicCars.h"

#include <algorithm>
#include <memory>

#include "content/PlayerCar.h"
#include "platform/audio/AudioSource.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/look/Material.h"
#include "platform/physics/Components.h"

namespace content::classic {

namespace {

// Six floats in a row are easy to swap unnoticed, so check the order when adding a car. Fields not
// set here keep the style's defaults.
models::CarStyle style(float cabinLength, float cabinOffset, float cabinHeight, float bodyHeight, float clearance,
                       float nose) {
    models::CarStyle s;
    s.cabinLength = cabinLength;
    s.cabinOffset = cabinOffset;
    s.cabinHeight = cabinHeight;
    s.bodyHeight = bodyHeight;
    s.clearance = clearance;
    s.noseHeight = nose;
    return s;
}

// Works on its own copy and returns it, which lets a table row add details inline. The plain
// function pointer accepts only lambdas that capture nothing.
models::CarStyle with(models::CarStyle s, void (*more)(models::CarStyle&)) {
    more(s);
    return s;
}

// Maps lo..hi onto 0..1 and clamps, with a floor of 0.05 so that the weakest car still shows a
// sliver. A top speed of 160 in 140..230 gives 20 / 90, about 0.22. hi must differ from lo.
float share(float v, float lo, float hi) { return std::clamp((v - lo) / (hi - lo), 0.05f, 1.0f); }

}  // namespace

// Built once on the first call and shared afterwards, so the reference stays valid. Moving a row
// changes the index that refers to that car.
const std::vector<ClassicCar>& classicCarRoster() {
    // From a light, forgiving hatchback to a low, stiff, fast supercar; the pickup is heavy and soft.
    static const std::vector<ClassicCar> roster = {
        {"Rookie", {0.85f, 0.12f, 0.1f}, {0.8f, 0.8f, 0.82f}, 3.9f, 1.75f, 1.45f, 1050, 160, 30, 0.34f, false, 0,
         style(0.58f, -0.12f, 0.6f, 0.6f, 0.22f, 0.08f)},
        {"Sprinter", {0.98f, 0.78f, 0.08f}, {0.1f, 0.1f, 0.1f}, 4.2f, 1.8f, 1.35f, 1120, 175, 34, 0.34f, true, 2000,
         with(style(0.44f, -0.1f, 0.46f, 0.56f, 0.2f, 0.14f), [](models::CarStyle& s) { s.stripe = {0.1f, 0.1f, 0.1f}; })},
        {"Dune", {0.95f, 0.5f, 0.1f}, {0.25f, 0.2f, 0.15f}, 4.8f, 1.95f, 1.75f, 1550, 168, 24, 0.4f, false, 4500,
         with(style(0.32f, 0.06f, 0.6f, 0.7f, 0.32f, 0.06f),
              [](models::CarStyle& s) {
                  s.pickupBed = true;
                  s.roofLamps = true;
              })},
        {"Bandit", {0.12f, 0.12f, 0.14f}, {0.9f, 0.7f, 0.1f}, 4.7f, 1.9f, 1.35f, 1480, 192, 32, 0.35f, false, 8000,
         with(style(0.36f, -0.14f, 0.48f, 0.6f, 0.2f, 0.12f),
              [](models::CarStyle& s) {
                  s.bonnetScoop = true;
                  s.stripe = {0.9f, 0.7f, 0.1f};
              })},
        {"Falcon", {0.1f, 0.35f, 0.9f}, {0.95f, 0.95f, 1.0f}, 4.4f, 1.88f, 1.25f, 1260, 208, 38, 0.34f, true, 14000,
         with(style(0.38f, -0.06f, 0.42f, 0.52f, 0.18f, 0.16f),
              [](models::CarStyle& s) { s.stripe = {0.95f, 0.95f, 1.0f}; })},
        {"Viper", {0.1f, 0.75f, 0.3f}, {0.05f, 0.05f, 0.05f}, 4.5f, 1.95f, 1.15f, 1200, 228, 44, 0.33f, true, 25000,
         with(style(0.38f, -0.04f, 0.36f, 0.46f, 0.15f, 0.2f),
              [](models::CarStyle& s) {
                  s.cabinWidth = 0.8f;
                  s.stripe = {0.05f, 0.05f, 0.06f};
              })},
    };
    return roster;
}

sd::GameObject& buildClassicCar(sd::Scene& scene, int index, const std::function<void(sd::GameObject&)>& extra) {
    // The checked lookup throws for an index past the end, and for a negative one too, since the
    // cast turns it into a huge number.
    const ClassicCar& c = classicCarRoster().at(static_cast<size_t>(index));
    sd::GameObject& car = scene.createTemplate(c.name);
    auto& controller = fitPlayerCar(car, c.mass, c.topSpeed, c.width, c.length);
    // A reference into the controller, so these lines overwrite what the shared fitting chose;
    // they must follow it. The front axle is left as fitted.
    auto& v = controller.layout;
    v.halfTrack = c.width * 0.5f - 0.12f;  // the classic cars sit a little narrower
    // Puts the rear axle 0.85 ahead of the tail: a 3.9 long car gets -(1.95 - 0.85) = -1.1.
    v.rearAxleZ = -(c.length * 0.5f - 0.85f);
    v.suspensionStiffness = c.suspensionStiffness;
    v.wheelRadius = c.wheelRadius;

    auto paint = std::make_shared<sd::Material>(c.name + " Paint", c.paint);
    paint->setFloat("_Glossiness", 0.6f);  // a clear coat over the colour
    models::CarStyle look = c.style;
    look.length = c.length;
    look.width = c.width;
    // The ground lies below the car's origin by 0.35 plus the wheel radius, so a radius of 0.34
    // gives -0.69. The body's heights are counted up from here, so bigger wheels lower this level.
    look.groundY = -0.35f - c.wheelRadius;
    models::WheelLayout& wheels = look.wheels;
    wheels.halfTrack = c.width * 0.5f - 0.08f;  // a little out from the car's own, to show
    // Both axles are copied from the physics layout, so this must come after the rear axle is set
    // or the drawn wheels would part from the simulated ones.
    wheels.frontZ = v.frontAxleZ;
    wheels.rearZ = v.rearAxleZ;
    wheels.radius = c.wheelRadius;
    // Strictly above 200, so in the present table the 208 and 228 cars get the wider wheels and
    // the 192 one does not.
    wheels.width = c.topSpeed > 200 ? 0.3f : 0.26f;
    models::carBody(scene, car, look, paint);
    if (c.spoiler) {
        // A wing over the boot, on two struts.
        auto trim = models::mat(c.name + " Wing", c.trim);
        // The top of the body: ground level plus clearance plus body height. For a radius of 0.33,
        // clearance 0.15 and body 0.46 it is -0.68 + 0.61 = -0.07, which puts the wing at 0.15.
        const float deck = look.groundY + look.clearance + look.bodyHeight;
        const float z = -c.length * 0.5f + 0.3f;
        models::part(scene, car, "Spoiler", sd::MeshShape::Box, {0, deck + 0.22f, z}, {c.width * 0.86f, 0.05f, 0.34f},
                     {trim});
        // One strut to each side; centred 0.1 above the deck and 0.2 tall, they reach from the
        // deck into the wing's underside.
        for (float side : {-1.0f, 1.0f})
            models::part(scene, car, "SpoilerStrut", sd::MeshShape::Box, {side * c.width * 0.3f, deck + 0.1f, z},
                         {0.06f, 0.2f, 0.1f}, {trim});
    }
    models::wheels(scene, car, wheels, c.trim);

    sd::GameObject& sound = scene.create("EngineSound", car);
    auto& engineSound = sound.addComponent<sd::AudioSource>();
    engineSound.clip = sd::AudioClip("engine", 2.0f);
    engineSound.loop = true;
    // Runs last, so the caller's additions find the body, wheels and engine sound in place. An
    // empty function is skipped.
    if (extra) extra(car);
    return car;
}

// Scores are derived from the same numbers the car drives with, so retuning a row changes its bars
// too. The ranges are fixed here; a car beyond them is clamped to the end of the bar.
CarStats classicCarStats(int index, sd::GameObject& carTemplate) {
    const ClassicCar& c = classicCarRoster().at(static_cast<size_t>(index));
    CarStats s;
    s.CarModel = sd::Ref<sd::GameObject>(&carTemplate);
    s.objectName = c.name;
    // Lighter is better: 1050 kg gives about 219 and a score near 0.89, while 1550 kg gives about
    // 148 and 0.18.
    s.Acceleration = share(230.0f / (c.mass / 1000.0f), 130, 230);  // power to weight
    // Height counts against stiffness: 30 - 1.45 * 6 = 21.3, which scores about 0.33.
    s.Handling = share(c.suspensionStiffness - c.height * 6, 12, 40);
    s.Grip = share(c.width * c.wheelRadius, 0.5f, 0.8f);
    s.TopSpeed = share(c.topSpeed, 140, 230);
    s.Price = c.price;
    return s;
}

// Creates one template per row in table order, so a position in the result is also the car's
// index. The extra step is applied to each car.
std::vector<CarStats> buildClassicRoster(sd::Scene& scene, const std::function<void(sd::GameObject&)>& extra) {
    std::vector<CarStats> stats;
    for (size_t i = 0; i < classicCarRoster().size(); ++i) {
        const int index = static_cast<int>(i);
        stats.push_back(classicCarStats(index, buildClassicCar(scene, index, extra)));
    }
    return stats;
}

}  // namespace content::classic
