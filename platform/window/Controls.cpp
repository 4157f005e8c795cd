/*
 * Turns window events into held state plus immediate calls on the Input service and the UISystem,
 * then once a frame blends that state into the car's raw controls. The event handlers mostly
 * record what is down; beforeFrame reads it, so it has to run ahead of each simulated frame. The
 * flag mouseDrives_ is shared by both halves: mouse handlers set it, driving keys and the pad
 * clear it, and the frame step uses it for the automatic throttle. Boost and pause work
 * differently, as pointer presses on whichever on-screen button is found at that moment.
 */
#include "platform/window/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdSimulation.h"
#include "platform/car/CarComponents.h"
#include "platform/input/BoostControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

namespace sd {

namespace {

constexpr float kDeadZone = 0.15f;

// Rescales what lies beyond the dead zone, so the output grows from 0 at its edge instead of
// jumping: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and 1 stays 1.
float dead(float v) {
    if (std::fabs(v) < kDeadZone) return 0;
    return std::copysign((std::fabs(v) - kDeadZone) / (1 - kDeadZone), v);
}

// With neither component the rectangle is a default one, which is why callers check its size
// before pressing at its centre.
Rect screenRectOf(const GameObject& g) {
    if (auto* gr = g.getComponent<Graphic>()) return gr->screenRect();
    if (auto* rt = g.getComponent<RectTransform>()) return rt->screenRect();
    return {};
}

bool callsAny(const Button& b, std::span<const std::string_view> ops) {
    for (const CallbackEntry& c : b.onClick.calls)
        if (std::find(ops.begin(), ops.end(), c.op) != ops.end()) return true;
    return false;
}

bool drivingKey(Key k) {
    switch (k) {
        case Key::UpArrow:
        case Key::DownArrow:
        case Key::LeftArrow:
        case Key::RightArrow:
        case Key::W:
        case Key::A:
        case Key::S:
        case Key::D:
        case Key::Space:
            return true;
        default:
            return false;
    }
}

}  // namespace

Vec2 Controls::screen() const { return engine_.service<UISystem>().screenSize(); }

float Controls::tiltFor(float share) {
    const float a = std::fabs(share);
    if (a <= kTiltDeadZone) return 0;
    return std::copysign(std::min((a - kTiltDeadZone) / (kTiltFullLock - kTiltDeadZone), 1.0f),
                         share);
}

bool Controls::carOnRoad() const {
    const CarController* car = engine_.service<CarSystem>().currentCar();
    return car && car->enabled() && car->canControl;
}

bool Controls::overButton(Vec2 pos) const {
    // A press that began on a control counts until release, even if the pointer slides off it, so
    // the tilt does not jump in mid-press.
    if (pressOnControl_) return true;
    auto hit = engine_.service<UISystem>().hitTest(pos);
    return hit && hit->handler;
}

void Controls::key(Key k, bool down) {
    if (k == Key::None || k == Key::Count) return;
    auto i = static_cast<size_t>(k);
    // This also drops a release that arrives after focusLost has cleared held_.
    if (held_[i] == down) return;  // key repeat
    held_[i] = down;
    if (down && drivingKey(k)) mouseDrives_ = false;
    Input& in = engine_.service<Input>();
    // Esc over a skippable full-screen ad skips it and goes no further: the screen under the ad
    // must not also take it as the back key.
    if (k == Key::Escape && down)
        if (auto* ads = engine_.findService<ads::AdSimulation>(); ads && ads->showing()) {
            // held_ is already set here, so a repeat of the same press stops at the check above
            // and cannot skip a second time.
            ads->skip();
            return;
        }
    if (down)
        in.pressKey(k);
    else
        in.releaseKey(k);
    // Both shifts share source bit 1, so letting go of one while the other is down keeps the
    // boost.
    if (k == Key::LeftShift || k == Key::RightShift)
        setBoost(held_[static_cast<size_t>(Key::LeftShift)] ||
                     held_[static_cast<size_t>(Key::RightShift)],
                 1);
    if (k == Key::P && down) pause();
}

void Controls::mouseMove(Vec2 pos) {
    mouse_ = pos;
    mouseInside_ = true;
    engine_.service<Input>().moveMouse(pos);
    if (dragStart_) dragNow_ = pos;
    if (engine_.service<CarSystem>().settings.mobileController == car::MobileControl::Tilt &&
        carOnRoad())
        mouseDrives_ = true;
}

void Controls::mouseButton(int button, bool down, Vec2 pos) {
    // Updates the position first, so the press below reaches Input with the pointer already in
    // place.
    mouseMove(pos);
    if (button < 0 || button >= Input::kMouseButtons) return;
    if (button == 0 && down) {
        if (auto* ads = engine_.findService<ads::AdSimulation>(); ads && ads->showing()) {
            // Returns before the press is passed on, so the click cannot also tap what lies under
            // the ad or start a steering drag.
            ads->skip();
            return;
        }
    }
    Input& in = engine_.service<Input>();
    // The Input service hands presses and releases of button 0 to the UISystem as taps.
    if (down)
        in.pressMouseButton(button);
    else
        in.releaseMouseButton(button);
    if (button != 0) return;
    if (down) {
        // A drag that starts off every button steers (wheel and joystick modes).
        auto hit = engine_.service<UISystem>().hitTest(pos);
        pressOnControl_ = hit && hit->handler;
        if (!hit || !hit->handler) {
            dragStart_ = pos;
            dragNow_ = pos;
            // Remembering the current turn lets a wheel caught while springing back carry on from
            // there without a jump.
            wheelGrab_ = wheel_;
        }
        // A press on the driving controls (or off every control) makes the mouse the driver;
        // a click on a menu button does not.
        if (carOnRoad() && (!hit || !hit->handler || !hit->handler->getComponent<Selectable>()))
            mouseDrives_ = true;
    } else {
        dragStart_.reset();
        pressOnControl_ = false;
    }
}

void Controls::mouseLeft() { mouseInside_ = false; }
void Controls::scroll(float notches) { engine_.service<Input>().scroll(notches); }

void Controls::padButton(PadButton b, bool down) {
    Input& in = engine_.service<Input>();
    switch (b) {
        case PadButton::A:
            setBoost(down, 2);
            break;
        case PadButton::B:
            // Goes through key() so B gets the same repeat check and ad skipping as the keyboard's
            // Escape.
            key(Key::Escape, down);
            break;
        case PadButton::X:
            padHandbrake_ = down;
            if (down) mouseDrives_ = false;
            break;
        case PadButton::DpadLeft:
        case PadButton::DpadRight:
        case PadButton::DpadUp:
        case PadButton::DpadDown: {
            bool& held = b == PadButton::DpadLeft    ? padLeft_
                         : b == PadButton::DpadRight ? padRight_
                         : b == PadButton::DpadUp    ? padUp_
                                                     : padDown_;
            held = down;
            if (down) mouseDrives_ = false;
            break;
        }
        case PadButton::Start:
            if (down) pause();
            if (down)
                in.pressKey(Key::P);
            else
                in.releaseKey(Key::P);
            break;
        default:
            break;
    }
}

void Controls::padAxis(PadAxis a, float v) {
    switch (a) {
        case PadAxis::LeftX:
            padX_ = dead(v);
            break;
        case PadAxis::LeftY:
            padY_ = dead(v);
            break;
        case PadAxis::TriggerLeft:
            padLT_ = std::clamp(v, 0.0f, 1.0f);
            break;
        case PadAxis::TriggerRight:
            padRT_ = std::clamp(v, 0.0f, 1.0f);
            break;
    }
    // The sticks have had their dead zone removed, so any non-zero value is a real push. The
    // triggers are stored raw and need the threshold here, or a slight resting pressure would take
    // the driving from the mouse.
    if (padX_ != 0 || padY_ != 0 || padLT_ > kDeadZone || padRT_ > kDeadZone) mouseDrives_ = false;
}

// Zeroes everything the pad holds, so one unplugged in mid-press does not leave the throttle or
// handbrake on.
void Controls::padRemoved() {
    padX_ = padY_ = padLT_ = padRT_ = 0;
    padLeft_ = padRight_ = padUp_ = padDown_ = false;
    padHandbrake_ = false;
    setBoost(false, 2);
}

void Controls::focusLost() {
    engine_.service<Input>().releaseAll();
    held_.fill(false);
    dragStart_.reset();
    pressOnControl_ = false;
    // Together with the next line this clears both boost sources; the pointer goes up only when
    // the last one is gone.
    padRemoved();
    setBoost(false, 1);
}

GameObject* Controls::boostButton() const {
    if (const BoostControl* boost = BoostControl::instance.get())
        if (GameObject* g = boost->boostButton(); g && g->activeInHierarchy()) return g;
    return engine_.find("NosButton");
}

Button* Controls::pauseOrResumeButton() const {
    auto buttons = engine_.findObjectsOfType<Button>();
    // Resume first: a pause menu on display means P resumes, even where the pause button
    // stays visible behind it.
    for (auto ops : {std::span<const std::string_view>(kResumeOperations),
                     std::span<const std::string_view>(kPauseOperations)})
        for (Button* b : buttons)
            if (b->isInteractable() && callsAny(*b, ops) && screenRectOf(b->gameObject()).width > 0)
                return b;
    return nullptr;
}

// SOURCE is a bit, and the pointer moves only when the combined state changes. With shift (1) and
// pad A (2) both down the mask is 3; releasing shift leaves 2, so the button stays pressed.
void Controls::setBoost(bool held, int source) {
    boostSources_ = held ? (boostSources_ | source) : (boostSources_ & ~source);
    bool want = boostSources_ != 0;
    if (want == boostDown_) return;
    UISystem& ui = engine_.service<UISystem>();
    if (want) {
        GameObject* b = boostButton();
        if (!b) return;  // no boost on this screen: nothing is held
        Rect r = screenRectOf(*b);
        // boostDown_ stays false on this path, so a later release sends no pointer-up for a press
        // that never happened.
        if (r.width <= 0 || r.height <= 0) return;
        ui.pointerDown(r.center(), kBoostPointer);
        boostDown_ = true;
    } else {
        // Released where it went down: the UISystem sends pointer-up to the held object.
        GameObject* held = ui.pressedObject(kBoostPointer);
        Rect r = held ? screenRectOf(*held) : Rect{};
        ui.pointerUp(r.center(), kBoostPointer);
        boostDown_ = false;
    }
}

void Controls::pause() {
    if (Button* b = pauseOrResumeButton())
        engine_.service<UISystem>().tap(screenRectOf(b->gameObject()).center(), kKeyTapPointer);
}

void Controls::beforeFrame() {
    auto h = [this](Key k) { return held_[static_cast<size_t>(k)]; };
    RawCarControls& c = engine_.service<CarSystem>().controls;
    float keyThrottle = (h(Key::UpArrow) || h(Key::W) || padUp_) ? 1.0f : 0.0f;
    float keyBrake = (h(Key::DownArrow) || h(Key::S) || padDown_) ? 1.0f : 0.0f;
    // Opposite directions held together cancel to 0.
    float keySteer = ((h(Key::RightArrow) || h(Key::D) || padRight_) ? 1.0f : 0.0f) -
                     ((h(Key::LeftArrow) || h(Key::A) || padLeft_) ? 1.0f : 0.0f);
    // The strongest source wins rather than the sum, so the value stays within 0..1.
    c.keyThrottle = std::max({keyThrottle, padRT_, std::max(padY_, 0.0f)});
    c.keyBrake = std::max({keyBrake, padLT_, std::max(-padY_, 0.0f)});
    // The stick is used only when it is pushed further than the keys' 0 or 1. At 0.4 with no key
    // down it steers by 0.4; with the right arrow also held, the steering is a digital 1.
    c.keySteerDigital = !(std::fabs(padX_) > std::fabs(keySteer));
    c.keySteer = c.keySteerDigital ? keySteer : padX_;
    c.keyHandbrake = h(Key::Space) || padHandbrake_;

    mobileControls(c);
}

void Controls::mobileControls(RawCarControls& c) {
    const CarSystem& cars = engine_.service<CarSystem>();
    const Vec2 s = screen();
    const car::MobileControl mode = cars.settings.mobileController;
    c.autoThrottle = mouseDrives_ && cars.mouseAutoThrottle;

    // The wheel follows the drag from where it was taken hold of; let go, it springs back.
    if (mode == car::MobileControl::SteeringWheel && dragStart_) {
        // Without a wheel width the span is 30% of the screen height: at 1080 pixels that is 324,
        // so a 162 pixel drag from centre turns the wheel by 0.5.
        const float span = cars.wheelSpanPixels > 0 ? cars.wheelSpanPixels : 0.3f * s.y;
        wheel_ = std::clamp(wheelGrab_ + (dragNow_.x - dragStart_->x) / span, -1.0f, 1.0f);
    } else {
        // One frame's share of the return: 6 / 60 = 0.1 at 60 frames a second. A turn smaller than
        // that snaps to 0, otherwise the wheel would swing back and forth across the centre.
        const float back = kWheelReturnRate / static_cast<float>(engine_.fps());
        wheel_ = std::fabs(wheel_) <= back ? 0.0f : wheel_ - std::copysign(back, wheel_);
    }
    c.wheel = mode == car::MobileControl::SteeringWheel ? wheel_ : 0.0f;

    c.joystick = {};
    if (mode == car::MobileControl::Joystick && dragStart_) {
        const Vec2 d = dragNow_ - *dragStart_;
        // Full deflection is 12% of the shorter screen side, about 130 pixels at 1920 by 1080.
        // Longer drags are scaled back to length 1, which keeps their direction.
        const float r = 0.12f * std::min(s.x, s.y);
        Vec2 j{d.x / r, d.y / r};
        const float len = std::sqrt(j.x * j.x + j.y * j.y);
        if (len > 1) j = j * (1 / len);
        c.joystick = j;
    }

    // Tilt: the pointer's place across the window, held level while it is on a button.
    c.tilt = 0;
    if (mode == car::MobileControl::Tilt) {
        // A deflected stick takes precedence over the pointer. With the stick at rest and the
        // pointer outside the window, the tilt stays level.
        if (std::fabs(padX_) > 0)
            c.tilt = padX_;
        else if (mouseInside_ && !overButton(mouse_))
            c.tilt = tiltFor((mouse_.x / s.x) * 2 - 1);
    }
}

}  // namespace sd
