/*
 * Keeps notices, follower objects and a 3D health bar in step with time or with another object,
 * and passes a button press on to the current car's camera.
 */
#include "content/mode/ModeWiring.h"

#include <algorithm>

#include "play/Gamplay.h"
#include "police/SpeedCamera.h"

namespace content {

SD_REGISTER(AutoHide)
SD_REGISTER(PlayerCarCall)
SD_REGISTER(HealthBarLook)
SD_REGISTER(FollowActive)

void FollowActive::lateUpdate() {
    sd::GameObject* l = leader.get();
    sd::GameObject* f = follower.get();
    if (!f) return;
    // A missing leader counts as inactive, which hides the follower.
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
    // Shifts the shortened bar so its left end stays put: with width 2 and fill 0.25 it is 0.5
    // long, centred at -0.75, and still starts at -1.
    p.x = -width * 0.5f * (1 - fill);
    transform().setLocalPosition(p);
}

}  // namespace content
