#include "track/GameTriggers.h"

#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/look/Animation.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/DriftScoring.h"
#include "play/RunArchive.h"
#include "play/TK_GameController.h"
#include "track/DownForce.h"

SD_REGISTER(GameTriggers)

namespace {
constexpr float kSavePointLift = 3.0f;  // respawn height above a save point
constexpr float kPutBackDelay = 0.5f;
constexpr float kRearmDelay = 2.01f;  // one fall counts once
constexpr float kFinishSlowMotion = 0.2f;
constexpr float kFinishDelay = 0.3f;

void placeCar(sd::GameObject& car, sd::Vec3 pos, sd::Quat rot) {
    if (auto* controller = car.getComponent<sd::CarController>())
        controller->placeAt(pos, rot);
    else
        car.transform().setPositionAndRotation(pos, rot);
}
}  // namespace

int GameTriggers::modes() const { return engine().prefs().getInt("modes"); }

void GameTriggers::start() {
    coinscount = 0;
    failtime = 0;
    savepoint = false;
    onetimee = true;
    onetime = false;
    respawn = modes() == 3 ? 7 : 3;
    instance = sd::Ref<GameTriggers>(this);
    CarTriggerHandler::instance = this;
    RespawnBudget::instance = this;
    game = sd::Ref<Custom>(engine().findObjectOfType<Custom>());
    if (!game)
        sd::logWarning("GameTriggers: no Custom in the scene; finishes and falls are not reported");
}

void GameTriggers::fixedUpdate() {
    // Inside a down-force zone the car is pressed onto the track by the zone's value.
    if (!isDownForce || gravity == 0) return;
    sd::Rigidbody* body = getComponent<sd::Rigidbody>();
    if (body && !body->isKinematic()) body->addForce({0, -gravity, 0}, sd::ForceMode::Acceleration);
}

void GameTriggers::onCollisionEnter(const sd::Collision& c) {
    const int m = modes();
    if (m == 2 || m == 5 || m == 6 || m == 7) {
        if (DriftScore* score = DriftScore::instance.get()) score->wastescore();
        return;
    }
    if (!c.gameObject || !c.gameObject->compareTag("GameOver") || !onetimee) return;
    onetimee = false;
    if (respawn > 0) {
        respawn -= 1;
        failtime += 1;
        respawnFromFall();
    } else {
        // Out of respawns on a solid failure object: the level fails at once. The respawn
        // button can spend the budget below zero; that counts as out of respawns too.
        levelfailed();
    }
}

void GameTriggers::onTriggerEnter(sd::Collider& other) {
    sd::GameObject& obj = other.gameObject();
    Custom* controller = Custom::instance.get();

    if (obj.compareTag("Water")) {
        if (modes() == 4) {
            // The garage's own car comes back after a test drive.
            engine().prefs().setInt("carnum", engine().prefs().getInt("precar"));
            // Nothing else matches water; leaving at once also keeps this call safe when the
            // menu loads immediately (outside a frame), taking this car with the old scene.
            if (TK_GameController* gc = TK_GameController::instance.get()) gc->mainMenu();
            return;
        } else {
            driftOver();
        }
    }

    if (obj.compareTag("Infinite_Mode") && controller) controller->infinite_complete();

    if (obj.compareTag("Finish") && !onetime) {
        finishSequence(other);
    } else if (obj.compareTag("GameOver")) {
        if (onetimee) fallIntoPit();
    } else if (obj.compareTag("SavePoint")) {
        if (controller) controller->positionsoundd();
        savepoint = true;
        obj.setActive(false);
        RespawnPos = obj.transform().position() + sd::Vec3{0, kSavePointLift, 0};
        RespawnRotation = obj.transform().rotation();
    } else if (obj.compareTag("Bottle")) {
        // The bottle becomes a loose physics object.
        obj.addComponent<sd::Rigidbody>();
        obj.addComponent<sd::MeshCollider>().setConvex(true);
        if (auto* box = obj.getComponent<sd::BoxCollider>()) box->setEnabled(false);
    } else if (obj.compareTag("stop")) {
        if (auto* body = getComponent<sd::Rigidbody>()) body->setKinematic(true);
    } else if (obj.compareTag("coin")) {
        coinscount += 1;
        if (controller) controller->coinsoundd();
        obj.setActive(false);
    }

    if (obj.compareTag("downforce")) {
        if (auto* zone = obj.getComponent<DownForce>())
            gravity = zone->gravityValue;
        else
            sd::logWarning(
                sd::cat("GameTriggers: down-force zone ", obj.path(), " has no DownForce"));
    }
}

void GameTriggers::onTriggerStay(sd::Collider& other) {
    if (other.gameObject().compareTag("downforce")) isDownForce = true;
}

void GameTriggers::onTriggerExit(sd::Collider& other) {
    if (other.gameObject().compareTag("downforce")) isDownForce = false;
}

void GameTriggers::fallIntoPit() {
    onetimee = false;
    if (respawn > 0)
        respawner1();
    else if (Custom* controller = Custom::instance.get())  // none left (below zero after the respawn button)
        controller->continueif();
}

void GameTriggers::driftOver() {
    Custom* controller = Custom::instance.get();
    if (!controller) return;
    if (sd::GameObject* car = controller->My_corolla_car.get()) car->setActive(false);
    engine().time().timeScale = 0;
    controller->driftfail();
}

void GameTriggers::caughtFall() {
    if (!onetimee || onetime) return;  // this fall is being handled, or the run is over
    const int m = modes();
    if (m == 1 || m == 3) {
        fallIntoPit();
        return;
    }
    onetimee = false;
    if (m >= 5 && m <= 7) {
        driftOver();
        return;
    }
    // Car attack and the test drive have no respawn budget: the car comes back at the start.
    respawnFromFall();
}

// ---- Finish ----------------------------------------------------------------------------------

void GameTriggers::finishSequence(sd::Collider& trigger) {
    // The driver's input no longer acts.
    if (auto* car = getComponent<sd::CarController>()) car->setEnabled(false);
    if (auto* runs = engine().findService<RunArchive>()) runs->finishReached();
    if (Custom* run = game.get()) run->finishReached();

    // The finish object is the trigger's grandparent.
    sd::Transform* parent = trigger.transform().parent();
    sd::Transform* finishObject = parent ? parent->parent() : nullptr;
    if (!finishObject)
        sd::logWarning(sd::cat("GameTriggers: finish trigger ", trigger.gameObject().path(),
                               " is not two levels below a finish object"));
    finish = sd::Ref<sd::GameObject>(finishObject ? &finishObject->gameObject() : nullptr);
    activateFinishChildren();
    setAnimation(true);

    sd::PreferenceStore& prefs = engine().prefs();
    prefs.setInt("failtime", failtime);
    prefs.setInt("coinscount", coinscount);

    engine().time().timeScale = kFinishSlowMotion;
    onetime = true;
    startSequence(completeAfterSlowMotion());
}

void GameTriggers::activateFinishChildren() {
    sd::GameObject* obj = finish.get();
    if (!obj) return;
    for (size_t i = 0; i < 3; ++i) {
        if (sd::GameObject* child = obj->child(i))
            child->setActive(true);
        else
            sd::logWarning(
                sd::cat("GameTriggers: finish object ", obj->path(), " has no child ", i));
    }
}

void GameTriggers::setAnimation(bool on) {
    if (auto* anim = getComponent<sd::Animation>()) anim->setEnabled(on);
}

sd::Sequence GameTriggers::completeAfterSlowMotion() {
    co_await sd::WaitSeconds{kFinishDelay};
    setAnimation(false);
    activateFinishChildren();
    if (auto* car = engine().findObjectOfType<sd::CarController>()) car->engineRunning = false;
    if (Custom* g = game.get()) g->Level_Completed();
}

// ---- Falls and respawns ----------------------------------------------------------------------

void GameTriggers::respawner1() {
    failtime += 1;
    respawn -= 1;
    respawnFromFall();
}

void GameTriggers::respawner2() { respawner1(); }

void GameTriggers::renewAndRespawn() {
    failtime = 0;
    respawn = 3;
    respawner1();
}

void GameTriggers::respawnFromFall() {
    Custom* g = game.get();
    sd::Rigidbody* body = g ? g->corolla_car.get() : nullptr;
    if (body) {
        body->setKinematic(true);
        body->setVelocity({});
    } else {
        sd::logWarning("GameTriggers: no player car body to respawn");
    }
    startSequence(putBack());
    startSequence(rearm());
}

sd::Sequence GameTriggers::putBack() {
    co_await sd::WaitSeconds{kPutBackDelay};
    Custom* g = game.get();
    sd::Rigidbody* body = g ? g->corolla_car.get() : nullptr;
    if (!body) co_return;
    // Back at the last save point, else at the start: the stunt level's, or the mode's own.
    sd::GameObject* startPoint = g->objectl.get();
    if (!startPoint) startPoint = modes() == 2 ? g->car_pos.get() : g->carpos_1.get();
    if (savepoint) {
        placeCar(body->gameObject(), RespawnPos, RespawnRotation);
    } else if (startPoint) {
        placeCar(body->gameObject(), startPoint->transform().position(),
                 startPoint->transform().rotation());
    } else {
        sd::logWarning("GameTriggers: no level start point; the car is released where it is");
    }
    body->setKinematic(false);
}

sd::Sequence GameTriggers::rearm() {
    co_await sd::WaitSeconds{kRearmDelay};
    onetimee = true;
}

void GameTriggers::levelfailed() {
    engine().prefs().setInt("coinscount", coinscount);
    if (Custom* g = game.get()) g->Level_Failed();
}
