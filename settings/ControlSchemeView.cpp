/*
 * Each frame copies the car system's control mode and inputs onto the HUD, and hands back one
 * value, the wheel's width in pixels. Labels are rewritten only when the cached choice differs,
 * while visibility and marker positions are set on every update. Disabling the view clears the
 * width.
 */
#include "settings/ControlSchemeView.h"

#include <cmath>
#include <string>

#include "platform/car/CarComponents.h"
#include "play/Show.h"

SD_REGISTER(ControlSchemeView)

using sd::car::MobileControl;

std::string_view ControlSchemeView::schemeName(MobileControl mode) {
    switch (mode) {
        case MobileControl::TouchButtons:
            return "Buttons";
        case MobileControl::Tilt:
            return "Tilt";
        case MobileControl::SteeringWheel:
            return "Wheel";
        case MobileControl::Joystick:
            return "Joystick";
    }
    return "";
}

void ControlSchemeView::update() {
    sd::CarSystem& cars = engine().service<sd::CarSystem>();
    const MobileControl mode = cars.settings.mobileController;
    for (const auto& b : touchButtons) tk::setActive(b, mode == MobileControl::TouchButtons);
    tk::setActive(wheel, mode == MobileControl::SteeringWheel);
    tk::setActive(tiltBar, mode == MobileControl::Tilt);
    // A null label leaves shownMode_ unchanged, so one assigned later still gets written.
    if (const int m = static_cast<int>(mode); schemeLabel && m != shownMode_) {
        shownMode_ = m;
        tk::setLabel(schemeLabel, "Controls: " + std::string(schemeName(mode)));
    }
    if (const int on = cars.mouseAutoThrottle ? 1 : 0; autoGasLabel && on != shownAutoGas_) {
        shownAutoGas_ = on;
        tk::setLabel(autoGasLabel, on ? "Auto gas: On" : "Auto gas: Off");
    }
    // Must follow the setActive calls above, so that a wheel hidden this frame already reports a
    // span of 0.
    const sd::GameObject* w = wheel.get();
    const auto* wheelRect =
        w && w->activeInHierarchy() ? w->getComponent<sd::RectTransform>() : nullptr;
    cars.wheelSpanPixels = wheelRect ? wheelRect->screenRect().width : 0.0f;
    if (sd::RectTransform* knob = wheelKnob.get()) {
        // Full lock turns the knob 120 degrees from the top.
        const float a = cars.controls.wheel * 120.0f * sd::kDeg2Rad;
        // Sine feeds x and cosine y, so angle 0 is the top: wheel 0.5 gives 60 degrees, about (95,
        // 55) at radius 110.
        knob->anchoredPosition = {std::sin(a) * wheelRadius, std::cos(a) * wheelRadius};
    }
    if (sd::RectTransform* marker = tiltMarker.get())
        marker->anchoredPosition = {cars.controls.tilt * tiltHalfWidth, 0};
}

void ControlSchemeView::autoGas() {
    bool& on = engine().service<sd::CarSystem>().mouseAutoThrottle;
    on = !on;
}

// Updates stop with the view, so the last width would otherwise stay in the shared car system.
void ControlSchemeView::onDisable() { engine().service<sd::CarSystem>().wheelSpanPixels = 0; }
