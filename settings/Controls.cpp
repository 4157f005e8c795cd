/*
 * Each button writes straight into the shared CarSystem settings; ControlSchemeView reads the mode
 * there on its next update, so nothing here notifies it.
 */
#include "settings/Controls.h"

#include "platform/car/CarComponents.h"

SD_REGISTER(Controls)

namespace {
void setMode(sd::Engine& e, sd::car::MobileControl mode) {
    e.service<sd::CarSystem>().settings.mobileController = mode;
}
}  // namespace

void Controls::stering_controller() { setMode(engine(), sd::car::MobileControl::SteeringWheel); }
void Controls::tilt_controller() { setMode(engine(), sd::car::MobileControl::Tilt); }
void Controls::arrow_controller() { setMode(engine(), sd::car::MobileControl::TouchButtons); }
