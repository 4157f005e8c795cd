/*
 * Turns a drive through a "speedcheck" volume into a verdict. The trigger reads the car's speed,
 * judge compares it, stores it on the camera and switches the panels, and Continue lifts the
 * freeze and pays. The engine's time scale is shared state here: a pass leaves it at 0 until
 * Continue or a new start sets it to 1.
 */
#include "police/SpeedCamera.h"

#include <cstdio>

#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "play/Wallet.h"
#include "police/SpeedCapture.h"

SD_REGISTER(SpeedCamera)

std::string generalFormat(float v) {
    char buf[32];
    // Seven significant digits: 123.45678 becomes "123.4568".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

void SpeedCamera::start() {
    engine().time().timeScale = 1;
    car = sd::Ref<sd::CarController>(getComponent<sd::CarController>());
}

void SpeedCamera::onTriggerEnter(sd::Collider& other) {
    if (!other.gameObject().compareTag("speedcheck")) return;
    judge(car ? car->speedKmh() : 0, other.gameObject());
}

void SpeedCamera::judge(float speed, sd::GameObject& camera) {
    auto* capture = camera.getComponent<SpeedCapture>();
    car_speed = speed;
    requiredspeed = capture ? capture->RequiredSpeed : 0;
    if (capture) capture->CapturedSpeed = car_speed;
    // Strictly faster: exactly 100 at a camera requiring 100 is too slow.
    const bool passed = car_speed > requiredspeed;
    if (passed) {
        engine().time().timeScale = 0;
        tk::setActive(high, true);
        tk::setActive(main_cam, false);
        tk::setActive(front_cam, true);
        tk::setActive(rc_canvas, false);
        tk::setLabel(_currentspeed, generalFormat(car_speed));
    } else {
        tk::setActive(slow, true);
        tk::setLabel(req_speed, generalFormat(requiredspeed));
    }
    // Runs after CapturedSpeed is stored, so the camera's labels show this attempt.
    if (capture) capture->UpdateSpeedValue();
    if (passed) camera.setActive(false);
}

void SpeedCamera::Continue() {
    engine().time().timeScale = 1;
    tk::setActive(high, false);
    tk::setActive(main_cam, true);
    tk::setActive(front_cam, false);
    tk::setActive(rc_canvas, true);
    auto& prefs = engine().prefs();
    prefs.setInt("GoldAmount", tk::addAmounts(prefs.getInt("GoldAmount"), 150, "GoldAmount"));
}
