#include "platform/window/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdSimulation.h"
#include "platform/car/CarComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace sd {

namespace {

constexpr float kDeadZone = 0.15f;

float dead(float v) {
    if (std::fabs(v) < kDeadZone) return 0;
    return std::copysign((std::fabs(v) - kDeadZone) / (1 - kDeadZone), v);
}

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

}  // namespace

Vec2 Controls::screen() const { return engine_.service<UISystem>().screenSize(); }

void Controls::key(Key k, bool down) {
    if (k == Key::None || k == Key::Count) return;
    auto i = static_cast<size_t>(k);
    if (held_[i] == down) return;  // key repeat
    held_[i] = down;
    Input& in = engine_.service<Input>();
    if (down)
        in.pressKey(k);
    else
        in.releaseKey(k);
    if (k == Key::LeftShift || k == Key::RightShift)
        setBoost(held_[static_cast<size_t>(Key::LeftShift)] ||
                     held_[static_cast<size_t>(Key::RightShift)],
                 1);
    if (k == Key::P && down) pause();
    if (k == Key::Escape && down)
        if (auto* ads = engine_.findService<ads::AdSimulation>(); ads && ads->showing())
            ads->skip();
}

void Controls::mouseMove(Vec2 pos) {
    mouse_ = pos;
    mouseInside_ = true;
    engine_.service<Input>().moveMouse(pos);
    if (dragStart_) dragNow_ = pos;
}

void Controls::mouseButton(int button, bool down, Vec2 pos) {
    mouseMove(pos);
    if (button < 0 || button >= Input::kMouseButtons) return;
    if (button == 0 && down) {
        if (auto* ads = engine_.findService<ads::AdSimulation>(); ads && ads->showing()) {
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
        if (!hit || !hit->handler) {
            dragStart_ = pos;
            dragNow_ = pos;
        }
    } else {
        dragStart_.reset();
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
            key(Key::Escape, down);
            break;
        case PadButton::X:
            padHandbrake_ = down;
            break;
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
}

void Controls::padRemoved() {
    padX_ = padY_ = padLT_ = padRT_ = 0;
    padHandbrake_ = false;
    setBoost(false, 2);
}

void Controls::focusLost() {
    engine_.service<Input>().releaseAll();
    held_.fill(false);
    dragStart_.reset();
    padRemoved();
    setBoost(false, 1);
}

GameObject* Controls::boostButton() const {
    if (const TypeInfo* t = TypeInfo::byName("noscontroller")) {
        for (Component* c : engine_.findComponents(*t, false))
            if (GameObject* g = objectField(*c, "nos_button"); g && g->activeInHierarchy()) return g;
    }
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

void Controls::setBoost(bool held, int source) {
    boostSources_ = held ? (boostSources_ | source) : (boostSources_ & ~source);
    bool want = boostSources_ != 0;
    if (want == boostDown_) return;
    UISystem& ui = engine_.service<UISystem>();
    if (want) {
        GameObject* b = boostButton();
        if (!b) return;  // no boost on this screen: nothing is held
        Rect r = screenRectOf(*b);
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
    float keyThrottle = (h(Key::UpArrow) || h(Key::W)) ? 1.0f : 0.0f;
    float keyBrake = (h(Key::DownArrow) || h(Key::S)) ? 1.0f : 0.0f;
    float keySteer = ((h(Key::RightArrow) || h(Key::D)) ? 1.0f : 0.0f) -
                     ((h(Key::LeftArrow) || h(Key::A)) ? 1.0f : 0.0f);
    c.keyThrottle = std::max({keyThrottle, padRT_, std::max(padY_, 0.0f)});
    c.keyBrake = std::max({keyBrake, padLT_, std::max(-padY_, 0.0f)});
    c.keySteerDigital = !(std::fabs(padX_) > std::fabs(keySteer));
    c.keySteer = c.keySteerDigital ? keySteer : padX_;
    c.keyHandbrake = h(Key::Space) || padHandbrake_;

    // The phone's own controls, by the package's control mode.
    Vec2 s = screen();
    car::MobileControl mode = engine_.service<CarSystem>().settings.mobileController;
    c.wheel = 0;
    c.joystick = {};
    if (dragStart_) {
        Vec2 d = dragNow_ - *dragStart_;
        if (mode == car::MobileControl::SteeringWheel) {
            c.wheel = std::clamp(d.x / (0.2f * s.x), -1.0f, 1.0f);
        } else if (mode == car::MobileControl::Joystick) {
            float r = 0.12f * std::min(s.x, s.y);
            Vec2 j{d.x / r, d.y / r};
            float len = std::sqrt(j.x * j.x + j.y * j.y);
            if (len > 1) j = j * (1 / len);
            c.joystick = j;
        }
    }
    if (mode == car::MobileControl::Tilt) {
        float t = mouseInside_ ? (mouse_.x / s.x) * 2 - 1 : 0;
        c.tilt = std::fabs(padX_) > 0 ? padX_ : std::clamp(t * 1.25f, -1.0f, 1.0f);
    } else {
        c.tilt = 0;
    }
}

}  // namespace sd
