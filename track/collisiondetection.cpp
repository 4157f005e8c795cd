/*
 * Moves a traffic car between two states, working and wrecked, with the tag "Wasted" as the record
 * of which one it is in. onCollisionEnter checks speed, tag and state before calling wreck;
 * onEnable calls restore only on a car carrying that tag. burnOut saves each renderer's materials
 * in unburnt_ and unburn hands them back, so the two must run as a pair.
 */
#include "track/collisiondetection.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "platform/base/Log.h"
#include "platform/look/Renderer.h"
#include "platform/traffic/Traffic.h"
#include "platform/ui/Text.h"
#include "play/Custom.h"

SD_REGISTER(collisiondetection)

namespace {
// Follows child indices downwards from g and gives null as soon as a step is missing, so callers
// need only one check.
sd::GameObject* childAt(sd::GameObject* g, std::initializer_list<size_t> path) {
    for (size_t i : path) {
        if (!g) return nullptr;
        g = g->child(i);
    }
    return g;
}
}  // namespace

std::optional<int> collisiondetection::parseSpeed(std::string_view text) {
    auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign, so it is removed first: " +120 " reads
    // as 120.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "120 km/h" stops after the digits and yields nothing. A
    // number too large for int fails through err.
    if (text.empty() || err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void collisiondetection::start() {
    speed = sd::Ref<sd::GameObject>(engine().findWithTag("speed"));
    // A reference set beforehand is kept; child 5 is only the fallback.
    if (!emoji) emoji = sd::Ref<sd::GameObject>(gameObject().child(5));
}

sd::GameObject* collisiondetection::wreckEffect() const {
    // Child 0 of the car, then child 0 of that, then its child 1.
    return childAt(&gameObject(), {0, 0, 1});
}

void collisiondetection::setParts(bool on) {
    for (size_t i = 1; i <= 4; ++i)
        if (sd::GameObject* part = gameObject().child(i)) part->setActive(on);
}

void collisiondetection::burnOut() {
    sd::GameObject* model = gameObject().child(0);
    if (!model) return;
    const sd::GameObject* effect = wreckEffect();
    auto burnt = std::make_shared<sd::Material>("Burnt", sd::Color::black());
    burnt->setColor("_EmissionColor", sd::Color::black());
    unburnt_.clear();
    for (sd::Renderer* r : model->getComponentsInChildren<sd::Renderer>(true)) {
        bool inEffect = false;
        // Climbs from the renderer through its parents, so anything nested at any depth under the
        // effect keeps its look. With no effect object nothing matches and every renderer is
        // burnt.
        for (const sd::GameObject* g = &r->gameObject(); g && !inEffect; g = g->parent()) inEffect = g == effect;
        if (inEffect) continue;
        std::vector<sd::MaterialPtr> mats = r->sharedMaterials();
        // Counted before mats is moved away on the next line. Every slot gets the same burnt
        // material, and a renderer with no materials still gets one.
        const size_t slots = std::max<size_t>(1, mats.size());
        unburnt_.emplace_back(sd::Ref<sd::Renderer>(r), std::move(mats));
        r->setSharedMaterials(std::vector<sd::MaterialPtr>(slots, burnt));
    }
}

void collisiondetection::unburn() {
    // A renderer destroyed since the wreck gives null and is skipped.
    for (auto& [renderer, mats] : unburnt_)
        if (sd::Renderer* r = renderer.get()) r->setSharedMaterials(std::move(mats));
    unburnt_.clear();
}

void collisiondetection::onCollisionEnter(const sd::Collision& c) {
    sd::Text* label = nullptr;
    if (sd::GameObject* s = speed.get()) label = s->getComponent<sd::Text>();
    // A missing label and unreadable text both end up as an empty value, which counts as too slow.
    const std::optional<int> kmh = label ? parseSpeed(label->text) : std::nullopt;
    if (!kmh || *kmh < kWreckSpeed) return;
    if (!c.gameObject || !c.gameObject->compareTag("Player")) return;
    // A wreck can be rammed again; this keeps it from being counted toward the attack goal twice.
    if (gameObject().compareTag("Wasted")) return;
    wreck();
}

void collisiondetection::wreck() {
    sd::GameObject& car = gameObject();
    if (sd::GameObject* bubble = emoji.get())
        if (sd::GameObject* face = bubble->child(0)) face->setActive(true);
    if (Custom* game = Custom::instance.get()) {
        game->explosionsound();
        game->attackcar();
    }

    // From here on further hits are ignored, and the next onEnable knows that there is something
    // to restore.
    car.tag = "Wasted";
    car.layer = engine().layer("Default");
    sd::setTrafficDriving(car, false);

    if (sd::GameObject* effect = wreckEffect()) effect->setActive(true);
    setParts(false);

    sd::Rigidbody* body = getComponent<sd::Rigidbody>();
    if (body) {
        body->setDrag(0.8f);
        body->addForce(sd::Vec3::up() * 1000.0f);
        body->addTorque(sd::Vec3::right() * 1000.0f);
    }
    car.transform().translate({0, 4, 0}, sd::Transform::Space::World);
    burnOut();
    // The wreck stays where it is.
    if (body) body->setKinematic(true);
}

void collisiondetection::onEnable() {
    // Enabling a car that was not wrecked passes through here too and must change nothing.
    if (gameObject().compareTag("Wasted")) restore();
}

void collisiondetection::restore() {
    sd::GameObject& car = gameObject();
    if (auto* body = getComponent<sd::Rigidbody>()) body->setKinematic(false);
    car.tag = "TrafficCar";
    car.layer = engine().layer("Traffic AI");
    sd::setTrafficDriving(car, true);
    setParts(true);
    if (sd::GameObject* bubble = car.child(5)) bubble->setActive(false);
    if (sd::GameObject* effect = wreckEffect()) effect->setActive(false);
    unburn();
}
