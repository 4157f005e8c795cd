/*
 * Settles a state change with the toggle's live group before telling listeners, so the group's
 * other toggles are already off when this one reports itself on.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace sd {

namespace {
ToggleGroup* liveGroup(const Toggle& t) {
    ToggleGroup* g = t.group.get();
    return g && g->isActiveAndEnabled() && t.isActiveAndEnabled() ? g : nullptr;
}
}  // namespace

void Toggle::setIsOn(bool on) {
    if (isOn_ == on) return;
    // Stored before the group is asked: the others being switched off must find this one on, or
    // the last-toggle rule would turn them back on.
    isOn_ = on;
    if (ToggleGroup* g = liveGroup(*this)) {
        // A group that may not be left empty keeps its last toggle on.
        if (!isOn_ && !g->allowSwitchOff && g->activeToggles().empty()) isOn_ = true;
        if (isOn_) g->notifyToggleOn(*this);
    }
    // Not equal when the group restored the toggle, so a refused switch-off stays silent.
    if (isOn_ == on) onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) { isOn_ = on; }

void Toggle::onPointerClick() {
    if (!isInteractable()) return;
    if (ToggleGroup* g = liveGroup(*this); g && isOn_ && !g->allowSwitchOff) return;
    setIsOn(!isOn_);
}

SD_REGISTER(Toggle)

}  // namespace sd
