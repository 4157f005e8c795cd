/*
 * Turns the car's speed into a beep interval, a score and, in the end, one blast. Each frame reads
 * the speed first, because arming, scoring and the blast test all depend on it, and update does
 * nothing more once the bomb has gone off. The blast settles the run: it throws the car, stores
 * the best score and the reward, and schedules the failed dialogue.
 */
#include "track/Carblast.h"

#include <cmath>

#include "platform/base/ToInt.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Gamplay.h"
#include "play/Show.h"
#include "play/Wallet.h"
#include "track/HealthBar.h"

SD_REGISTER(Carblast)

namespace {
constexpr float kMetresPerPoint = 10;
constexpr float kResultDelay = 1.5f;  // the failed dialogue after the blast
}  // namespace

void Carblast::start() {
    car = sd::Ref<sd::CarController>(getComponent<sd::CarController>());
    // The best score is on screen from the start of the run, not only after the blast.
    if (Gamplay* g = Gamplay::instance.get())
        tk::setLabel(g->HighScore, std::to_string(engine().prefs().getInt("highscore")));
}

void Carblast::update() {
    if (blown) return;
    const float dt = engine().time().deltaTime;
    // A missing controller reads as 0 km/h, which cannot arm the bomb.
    carSpeed = car ? car->speedKmh() : 0;
    // Update never clears this, so slowing down later cannot disarm the bomb, while a car still
    // waiting at the start does not blow up.
    if (carSpeed > 10) onetime = true;
    if (carSpeed > 50)
        beeptemp = 2;
    else if (carSpeed > 30 && carSpeed < 50)
        beeptemp = 1;
    else if (carSpeed < 30)
        beeptemp = 0.3f;
    // Dividing by 3.6 gives metres per second: 72 km/h is 20 m/s, or 2 points a second.
    if (onetime) score += carSpeed / 3.6f * dt / kMetresPerPoint;
    if (carSpeed < 5 && onetime) {
        blast();
        return;
    }
    if (beepDelay <= 0) {
        if (audios) audios->playOneShot(BeepSound);
        beepDelay = beeptemp;
    } else {
        beepDelay -= dt;
    }
    if (Gamplay* g = Gamplay::instance.get())
        tk::setLabel(g->Score, std::to_string(sd::toInt(score)));
}

void Carblast::blast() {
    // The blast can also be called as an op, so this guard keeps the reward from being paid twice.
    if (blown) return;
    blown = true;
    sd::Engine& e = engine();
    if (audios) audios->playOneShot(BombSound);
    tk::setActive(BombParticles, true);
    switchEngineOff(gameObject());
    if (auto* body = getComponent<sd::Rigidbody>()) {
        body->setDrag(0.8f);
        body->addForce({0, 1000, 0});
        body->addTorque({1000, 0, 0});
    }
    auto& prefs = e.prefs();
    const int points = sd::toInt(score);
    if (points > prefs.getInt("highscore")) prefs.setInt("highscore", points);
    prefs.setInt("GoldAmount",
                 tk::addAmounts(prefs.getInt("GoldAmount"),
                                tk::multiplyAmounts(points, 10, "bomb reward"), "GoldAmount"));
    if (Gamplay* g = Gamplay::instance.get()) {
        tk::setLabel(g->Score, std::to_string(points));
        // Read back after the store above, so a new best shows at once.
        tk::setLabel(g->HighScore, std::to_string(prefs.getInt("highscore")));
        g->invoke("Level_Failed", kResultDelay);
    }
}
