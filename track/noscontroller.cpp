/*
 * Press and release flip `nos` and switch the one-off effects; update does the lasting work each
 * frame from that flag and the gauge's fill. The boost left is kept only in the gauge Image
 * itself, so changing its fill changes how long the push lasts. Running empty goes through the
 * same mouseUp as a real release, then hides the button for a moment. The lookup helpers return
 * null when their part of the scene is absent and callers skip that part, except that update does
 * nothing without a gauge.
 */
#include "track/noscontroller.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/look/Animator.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/TrailRenderer.h"
#include "platform/physics/Components.h"
#include "platform/ui/Image.h"
#include "play/Custom.h"

SD_REGISTER(noscontroller)

namespace {
// Ambient light while the button is held, and the scene's normal ambient light.
constexpr sd::Color kBoostAmbient{149 / 255.0f, 148 / 255.0f, 183 / 255.0f, 0};
constexpr sd::Color kNormalAmbient{197 / 255.0f, 197 / 255.0f, 197 / 255.0f, 0};
}  // namespace

void noscontroller::describe(sd::Describe<noscontroller>& d) {
    d.field("_rccCam", &noscontroller::_rccCam)
        .field("_gas", &noscontroller::_gas)
        .field("_img", &noscontroller::_img)
        .field("trails", &noscontroller::trails)
        .field("trails1", &noscontroller::trails1)
        .field("vol", &noscontroller::vol)
        .field("nos_button", &noscontroller::nos_button)
        .field("nos", &noscontroller::nos)
        .field("stop", &noscontroller::stop)
        .op("mouseDown", &noscontroller::mouseDown)
        .op("mouseUp", &noscontroller::mouseUp);
}

// Sets the three access points together, so callers using either interface reach the same object
// as `instance`.
void noscontroller::awake() {
    instance = sd::Ref<noscontroller>(this);
    BoostTrails::instance = this;
    BoostControl::instance = this;
}

sd::ChromaticAberration* noscontroller::chromatic() const {
    return vol ? vol->profile.tryGetChromaticAberration() : nullptr;
}

sd::Image* noscontroller::gauge() const {
    sd::GameObject* holder = _img.get();
    if (!holder) return nullptr;
    sd::Image* img = gauge_.get();
    // The cached Image counts only while it sits on the object `_img` names now. When none is
    // found the cache stays null, so the lookup repeats on each call and picks up an Image added
    // later.
    if (img && &img->gameObject() == holder) return img;
    img = holder->getComponent<sd::Image>();
    gauge_ = sd::Ref<sd::Image>(img);
    return img;
}

sd::GasPedal* noscontroller::gasPedal() const {
    return _gas ? _gas->getComponent<sd::GasPedal>() : nullptr;
}

sd::Animator* noscontroller::cameraAnimator() const {
    return _rccCam ? _rccCam->getComponent<sd::Animator>() : nullptr;
}

sd::Rigidbody* noscontroller::pushedCar() const {
    // The TK gameplay scene's player car; scenes without that controller push the car the
    // package drives.
    if (Custom* game = Custom::instance.get()) return game->corolla_car.get();
    // Reached only without a Custom: one whose `corolla_car` is empty has already returned null,
    // and then nothing is pushed.
    if (sd::CarController* car = sd::CarController::current()) return car->rigidbody();
    return nullptr;
}

void noscontroller::setEmitting(const ObjRef& obj, bool on) {
    if (!obj) return;
    if (auto* trail = obj->getComponent<sd::TrailRenderer>()) trail->emitting = on;
}

void noscontroller::setGas(bool pressed) {
    if (sd::GasPedal* pedal = gasPedal()) pedal->pressed = pressed;
}

void noscontroller::zoomOut() {
    if (sd::Animator* anim = cameraAnimator()) anim->setTrigger("zoomOut");
}

void noscontroller::mouseDown() {
    nos = true;
    sd::Image* img = gauge();
    if (img && img->fillAmount() > 0) {
        if (sd::ChromaticAberration* ca = chromatic()) ca->intensity = 1;
        // The two sets are paired by index; a second set shorter than the first leaves the
        // unpaired trails of the first set alone.
        if (trails1.size() < trails.size() && !warnedUnpairedTrails_) {
            warnedUnpairedTrails_ = true;
            sd::logWarning(sd::cat("noscontroller: ", trails.size(), " trails but only ",
                                   trails1.size(), " in the second set"));
        }
        for (size_t i = 0; i < trails.size(); ++i) {
            setEmitting(trails[i], true);
            if (i < trails1.size()) setEmitting(trails1[i], true);
        }
    }
    engine().service<sd::RenderSettings>().setAmbientLight(kBoostAmbient);
}

void noscontroller::mouseUp() {
    nos = false;
    if (sd::ChromaticAberration* ca = chromatic()) ca->intensity = 0;
    // Both lists are switched off in full rather than by pair, and without looking at the fill,
    // because update also calls this when the gauge has just reached 0.
    for (const ObjRef& t : trails) setEmitting(t, false);
    for (const ObjRef& t : trails1) setEmitting(t, false);
    engine().service<sd::RenderSettings>().setAmbientLight(kNormalAmbient);
    zoomOut();
    setGas(false);
    stop = false;
}

void noscontroller::update() {
    sd::Image* img = gauge();
    if (!img) {
        if (!warnedNoGauge_) sd::logWarning("noscontroller: _img has no Image; the boost is off");
        warnedNoGauge_ = true;
        return;
    }
    const float dt = engine().time().deltaTime;
    const float fill = img->fillAmount();

    if (fill > 0 && nos) {
        if (sd::CarController* car = sd::CarController::current()) car->boost();
        setGas(true);
        // The clamp makes the last step land on exactly 0, which the test below relies on: 0.003
        // left with a 0.016 s frame would otherwise give -0.001.
        img->setFillAmount(std::max(0.0f, fill - kDrainPerSecond * dt));
        if (sd::Rigidbody* body = pushedCar())
            body->addRelativeForce(transform().forward() * kPush, sd::ForceMode::VelocityChange);
        if (img->fillAmount() == 0) {
            if (nos_button) nos_button->setActive(false);
            // mouseUp clears both `nos` and `stop`, so `stop` has to be set after it or ranEmpty()
            // would read false. With `nos` cleared, the refill starts on the next update without
            // waiting for a release.
            mouseUp();
            startSequence(showButtonLater());
            stop = true;
            setGas(false);
            zoomOut();
        }
    } else if (!nos) {
        img->setFillAmount(std::min(1.0f, fill + kRefillPerSecond * dt));
    }
    // Held on an empty gauge: nothing, not even the refill, until the button is released.
}

// If not pressed meanwhile, the gauge regains about 0.5 * 0.1 = 0.05 before the button returns,
// enough for roughly 0.2 s of boost.
sd::Sequence noscontroller::showButtonLater() {
    co_await sd::WaitSeconds{kButtonHiddenSeconds};
    if (nos_button) nos_button->setActive(true);
}

void noscontroller::onDisable() {
    if (!instance) return;
    zoomOut();
    setGas(false);
}
