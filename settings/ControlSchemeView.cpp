/*
 * Polls the car system every frame and mirrors its control mode and inputs on screen, so a scheme
 * changed in the settings shows without any notification.
 */
#include "settings/ControlSchemeView.h"

#include <cmath>

#include "platform/car/CarComponents.h"
#include "play/Show.h"

SD_REGISTER(ControlSchemeView)

using sd::car::MobileControl;

void ControlSchemeView::update() {
    const sd::CarSystem& cars = engine().service<sd::CarSystem>();
    const MobileControl mode = cars.settings.mobileController;
    for (const auto& b : touchButtons) tk::setActive(b, mode == MobileControl::TouchButtons);
    tk::setActive(wheel, mode == MobileControl::SteeringWheel);
    tk::setActive(tiltBar, mode == MobileControl::Tilt);
    if (sd::RectTransform* knob = wheelKnob.get()) {
        // Full lock turns the knob 120 degrees from the top.
        const float a = cars.controls.wheel * 120.0f * sd::kDeg2Rad;
        // Sine goes to x and cosine to y because the angle starts at the top: with radius 110,
        // wheel 0 gives (0, 110) and wheel 1 about (95, -55).
        knob->anchoredPosition = {std::sin(a) * wheelRadius, std::cos(a) * wheelRadius};
    }
    if (sd::RectTransform* marker = tiltMarker.get())
        marker->anchoredPosition = {cars.controls.tilt * tiltHalfWidth, 0};
}
