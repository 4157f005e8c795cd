/*
 * Turns a roster entry into a car in the scene. buildModePlayerCar picks the entry by index, lets
 * fitPlayerCar work on the new object with the entry's mass, speed and size, then hands it to
 * buildCarLooks, which translates the entry into a models::CarStyle and has the models code build
 * body and wheels. The paint passes through as one shared pointer, so the caller keeps a handle on
 * the colour.
 */
#include "content/mode/ModeCars.h"

#include <memory>

#include "content/PlayerCar.h"
#include "content/models/Models.h"
#include "platform/audio/AudioSource.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/look/Light.h"
#include "platform/look/Renderer.h"

namespace content {

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid.
const std::vector<ModeCarLook>& modeCarRoster() {
    // From a cheap city hatch to a supercar: each costs more and goes faster.
    static const std::vector<ModeCarLook> roster = {
        {"City Hatch", 4.0f, 1.75f, 1.45f, 1100, 165, 0, 0},
        {"Street Coupe", 4.4f, 1.85f, 1.3f, 1250, 180, 3000, 1},
        {"Muscle", 4.8f, 1.9f, 1.35f, 1500, 195, 6000, 2},
        {"Rally Four", 4.2f, 1.8f, 1.4f, 1150, 205, 10000, 3},
        {"Supercar", 4.5f, 1.95f, 1.15f, 1350, 225, 15000, 4},
    };
    return roster;
}

// Makes a new material on each call; cars share their paint only when the caller passes them the
// same pointer.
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

namespace {
models::CarStyle styleOf(const ModeCarLook& look) {
    models::CarStyle st;
    switch (look.style) {
        case 0: st.cabinLength = 0.6f; st.cabinOffset = -0.12f; st.cabinHeight = 0.62f; st.noseHeight = 0.08f; break;
        case 1: st.cabinLength = 0.44f; st.cabinOffset = -0.1f; st.cabinHeight = 0.45f; st.bodyHeight = 0.56f; break;
        case 2:
            st.cabinLength = 0.36f; st.cabinOffset = -0.14f; st.cabinHeight = 0.48f; st.bonnetScoop = true;
            st.stripe = sd::Color(0.95f, 0.95f, 0.95f);
            break;
        case 3: st.roofLamps = true; st.cabinLength = 0.46f; break;
        case 4: st.cabinLength = 0.34f; st.cabinOffset = -0.02f; st.cabinHeight = 0.4f; st.bodyHeight = 0.5f; break;
        case 5: st.lightBar = true; break;
        // Style 6 and unknown numbers keep CarStyle's own shape.
        default: break;
    }
    st.length = look.length;
    st.width = look.width;
    st.groundY = -0.35f - 0.34f;
    return st;
}
}  // namespace

sd::GameObject& buildCarLooks(sd::Scene& s, sd::GameObject& parent, const ModeCarLook& look,
                              sd::MaterialPtr paint) {
    models::CarStyle style = styleOf(look);
    // The layout must be filled in before carBody runs, which fits the body's sides and arches to
    // it. For the 4 m hatch the axles land at z = 1.2 and -1.2.
    models::WheelLayout& wheels = style.wheels;
    wheels.halfTrack = look.width * 0.5f - 0.05f;  // a little out from the car's own, to show
    wheels.frontZ = look.length * 0.5f - 0.8f;
    wheels.rearZ = -wheels.frontZ;
    sd::GameObject& body = models::carBody(s, parent, style, paint);
    models::wheels(s, parent, wheels);
    return body;
}

sd::GameObject& buildModePlayerCar(sd::Scene& s, int index, sd::MaterialPtr paint) {
    // at() throws for an index outside the roster; a negative one becomes a huge size_t and throws
    // too.
    const ModeCarLook& look = modeCarRoster().at(static_cast<size_t>(index));
    sd::GameObject& car = s.create(look.name);
    car.transform().setPosition({0, 1, 0});
    fitPlayerCar(car, look.mass, look.topSpeed, look.width, look.length);
    buildCarLooks(s, car, look, std::move(paint));
    sd::GameObject& audio = child(s, car, "All Audio Sources", {});
    auto& engineSound = child(s, audio, "Engine", {}).addComponent<sd::AudioSource>();
    engineSound.clip = sd::AudioClip("engine", 2.0f);
    engineSound.loop = true;
    car.setActive(false);
    return car;
}

}  // namespace content
