/*
 * Passes a pointer's press and release on to the CarSystem's shared controls, setting the one flag
 * that kind selects.
 */
#include "platform/car/TouchControl.h"

#include <array>

#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"

namespace sd {

SD_REGISTER(TouchControl)

std::span<const std::string_view> enumNames(TouchKind) {
    static constexpr std::array<std::string_view, 4> names{"Left", "Right", "Brake", "Handbrake"};
    return names;
}

void TouchControl::set(bool down) {
    // Only changes are written, so disabling a button that is not held leaves the shared flag
    // alone.
    if (held_ == down) return;
    held_ = down;
    RawCarControls& c = engine().service<CarSystem>().controls;
    switch (kind) {
        case TouchKind::Left: c.leftButton = down; break;
        case TouchKind::Right: c.rightButton = down; break;
        case TouchKind::Brake: c.brakeButton = down; break;
        case TouchKind::Handbrake: c.handbrakeButton = down; break;
    }
}

}  // namespace sd
