/*
 * Resumes a failed run in place: the car moves to the stored checkpoint, the failure state is
 * cleared and the driving panels return, without loading the scene again.
 */
#include "track/CheckpointRetry.h"

#include "platform/car/CarComponents.h"
#include "play/GameManager.h"
#include "play/Show.h"
#include "track/FailVolume.h"

SD_REGISTER(CheckpointRetry)

namespace {
// The checkpoint's trigger stands above the road; the car goes onto the road under it.
sd::GameObject* checkpointOf(const GameManager& gm) {
    sd::GameObject* cp = gm.checkPoint.get();
    return cp && cp->parent() ? cp->parent() : cp;
}
}  // namespace

void CheckpointRetry::onEnable() {
    GameManager* gm = GameManager::instance.get();
    tk::setActive(retryButton, gm && checkpointOf(*gm));
}

void CheckpointRetry::Retry() {
    GameManager* gm = GameManager::instance.get();
    sd::GameObject* cp = gm ? checkpointOf(*gm) : nullptr;
    sd::CarController* car = engine().findObjectOfType<sd::CarController>();
    // Checked before anything changes, so without a checkpoint or a car the failed panel stays up.
    if (!cp || !car) return;
    car->placeAt(cp->transform().position() + sd::Vec3{0, 0.8f, 0}, cp->transform().rotation());
    // FailVolume makes the body kinematic when the panel comes up; left so, physics would not move
    // the car.
    if (sd::Rigidbody* body = car->rigidbody()) body->setKinematic(false);
    // A volume still marked as failed ignores the player's next fall.
    for (FailVolume* v : engine().findObjectsOfType<FailVolume>()) v->failed = false;
    engine().time().timeScale = 1;
    tk::setActive(gm->levelFailedPanel, false);
    tk::setActive(gm->gameplayCanvas, true);
    tk::setActive(gm->RccCanvas, true);
}
