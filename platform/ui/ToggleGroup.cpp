/*
 * Works out a group's toggles on each call by asking the engine, instead of keeping a list that
 * would need updating when a toggle changes group or is disabled.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

namespace sd {

namespace {
std::vector<Toggle*> members(const ToggleGroup& g) {
    std::vector<Toggle*> out;
    for (Toggle* t : g.engine().findObjectsOfType<Toggle>())
        if (t->group.get() == &g && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}
}  // namespace

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : members(*this))
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::notifyToggleOn(Toggle& keep) {
    // Each setIsOn(false) below may come back to activeToggles(), which must find KEEP already on.
    for (Toggle* t : members(*this))
        if (t != &keep && t->isOn()) t->setIsOn(false);
}

SD_REGISTER(ToggleGroup)

}  // namespace sd
