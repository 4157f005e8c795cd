#include "play/GhostCar.h"

#include <algorithm>
#include <memory>

#include "platform/car/CarComponents.h"
#include "platform/look/Camera.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"
#include "platform/replay/Recorder.h"
#include "play/RunArchive.h"

SD_REGISTER(GhostCar)

namespace {

// With no player car to measure by, the ghost is whole from this far from the camera on.
constexpr float kWholeFrom = 8.0f;

// A pale blue glass: the car's own colours show through faintly.
sd::MaterialPtr ghostMaterial(const sd::MaterialPtr& original) {
    const sd::Color c = original ? original->color() : sd::Color::white();
    const sd::Color tint(0.5f, 0.78f, 1.0f);
    auto m = std::make_shared<sd::Material>(
        (original ? original->name : std::string("Car")) + " (Ghost)",
        sd::Color(0.5f * (c.r + tint.r), 0.5f * (c.g + tint.g), 0.5f * (c.b + tint.b),
                  GhostCar::kAlpha));
    m->setColor("_EmissionColor", sd::Color(0.08f, 0.14f, 0.2f));
    return m;
}

}  // namespace

GhostCar& GhostCar::create(sd::Engine& engine, const sd::GameObject& car) {
    sd::Scene* scene = engine.activeScene();
    sd::GameObject& root = scene->create("GhostCar");
    const sd::Transform& carT = car.transform();
    root.transform().setPositionAndRotation(carT.position(), carT.rotation());
    const sd::Quat toCar = carT.rotation().inverse();
    const sd::Vec3 carScale = carT.lossyScale();
    // A hair larger than the car, so where the two cars meet (both at the start) the ghost's
    // surfaces lie just outside the car's instead of flickering through them.
    root.transform().setLocalScale(carScale * 1.02f);
    for (sd::Renderer* r : car.getComponentsInChildren<sd::Renderer>()) {
        if (!r->isVisible()) continue;
        const sd::Transform& t = r->transform();
        sd::GameObject& part = scene->create(r->gameObject().name, root);
        part.transform().setLocalPosition(carT.inverseTransformPoint(t.position()));
        part.transform().setLocalRotation(toCar * t.rotation());
        const sd::Vec3 s = t.lossyScale();
        // The root already carries the car's scale, so it is divided out here: a part of world
        // scale 3 on a car of scale 2 gets 1.5.
        part.transform().setLocalScale({s.x / carScale.x, s.y / carScale.y, s.z / carScale.z});
        auto& copy = part.addComponent<sd::Renderer>();
        copy.shape = r->shape;
        copy.size = r->size;
        copy.center = r->center;
        copy.castShadows = false;
        std::vector<sd::MaterialPtr> materials;
        for (const sd::MaterialPtr& m : r->sharedMaterials()) materials.push_back(ghostMaterial(m));
        copy.setSharedMaterials(std::move(materials));
    }
    auto& ghost = root.addComponent<GhostCar>();
    ghost.update();
    return ghost;
}

void GhostCar::update() {
    const RunArchive* archive = engine().findService<RunArchive>();
    const sd::replay::Replay* best = archive ? archive->levelBest() : nullptr;
    std::optional<double> clock = archive ? archive->runClock() : std::nullopt;
    if (!best || !clock) return;
    // Counting from the best run's own release lines up intros of different lengths: startStep 120
    // and a clock of 30.5 give step 150.5.
    const double step = static_cast<double>(best->run.startStep) + *clock;
    // The best run's car is gone once its recording ends (its finish).
    if (step > static_cast<double>(best->steps.size())) {
        gameObject().setActive(false);
        return;
    }
    if (auto pose = sd::replay::poseAt(*best, step))
        transform().setPositionAndRotation(pose->position, pose->rotation);
}

float GhostCar::opacityAt(float distance, float carDistance) {
    const float whole = std::max(carDistance, 2.0f);
    const float gone = whole * 0.4f;
    const float t = std::clamp((distance - gone) / (whole - gone), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void GhostCar::lateUpdate() {
    const std::vector<sd::Camera*> cameras = sd::Camera::allCameras(engine());
    if (cameras.empty()) return;
    const sd::Vec3 eye = cameras.back()->transform().position();
    float whole = kWholeFrom;
    if (sd::CarController* car = sd::CarController::current())
        whole = (car->transform().position() - eye).length();
    setOpacity(opacityAt((transform().position() - eye).length(), whole));
}

void GhostCar::setOpacity(float opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    // Each part has materials of its own (made by create), so they are changed in place.
    for (sd::Renderer* r : gameObject().getComponentsInChildren<sd::Renderer>(true)) {
        for (const sd::MaterialPtr& m : r->sharedMaterials()) {
            sd::Color c = m->color();
            c.a = kAlpha * opacity;
            m->setColor(c);
        }
        // A ghost faded out is not drawn at all.
        r->setEnabled(opacity > 0.01f);
    }
}
