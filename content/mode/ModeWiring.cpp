/*
 * Keeps small pieces of the scene in step with each other. Three behaviours copy state from one
 * object to another in lateUpdate, while AutoHide runs a timed sequence and PlayerCarCall forwards
 * a button press to the car in play.
 */
#include "content/mode/ModeWiring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/ToInt.h"
#include "play/Gamplay.h"
#include "police/SpeedCamera.h"

namespace content {

SD_REGISTER(AutoHide)
SD_REGISTER(PlayerCarCall)
SD_REGISTER(HealthBarLook)
SD_REGISTER(FollowActive)
SD_REGISTER(SpeedReadout)

void SpeedReadout::lateUpdate() {
    const sd::Text* from = number.get();
    sd::Text* to = shown.get();
    if (!from || !to) return;
    std::string text;
    if (!from->text.empty()) {
        // Whole km/h, cut toward zero as the camera list's labels show them.
        char* end = nullptr;
        const double v = std::strtod(from->text.c_str(), &end);
        // Text that does not start with a finite number is shown unchanged.
        text = end != from->text.c_str() && std::isfinite(v) ? sd::cat(sd::toInt(v), " km/h") : from->text;
    }
    if (to->text != text) to->text = std::move(text);
}

void FollowActive::lateUpdate() {
    sd::GameObject* l = leader.get();
    sd::GameObject* f = follower.get();
    if (!f) return;
    // A missing leader counts as inactive, so the follower is switched off.
    const bool on = l && l->activeInHierarchy();
    if (f->activeSelf() != on) f->setActive(on);
}

void AutoHide::onEnable() { startSequence(hideLater()); }

sd::Sequence AutoHide::hideLater() {
    co_await sd::WaitRealtime{seconds};
    gameObject().setActive(false);
}

void PlayerCarCall::SpeedCameraContinue() {
    Gamplay* g = Gamplay::instance.get();
    if (!g || !g->HondaCar) return;
    if (auto* cam = g->HondaCar->gameObject().getComponent<SpeedCamera>()) cam->Continue();
}

void HealthBarLook::lateUpdate() {
    const float fill = source ? source->fillAmount() : 0;
    sd::Vec3 s = transform().localScale();
    s.x = std::max(0.001f, fill);
    transform().setLocalScale(s);
    sd::Vec3 p = transform().localPosition();
    // The shift holds the left end still as the bar shrinks: a bar 2 wide at fill 0.25 is 0.5
    // long, centred at -0.75, and still starts at -1.
    p.x = -width * 0.5f * (1 - fill);
    transform().setLocalPosition(p);
}

}  // namespace content
