/*
 * Keeps parameters in maps keyed by name, where reading a name that was never set gives false or
 * zero and adds no entry. A trigger pairs a flag with a running count: setting it raises both,
 * while resetting or consuming it clears the flag alone.
 */
#include "platform/look/Animator.h"

namespace sd {

SD_REGISTER(Animator)

void Animator::setTrigger(const std::string& name) {
    Trigger& t = triggers_[name];
    t.set = true;
    ++t.count;
    lastTrigger = name;
}

void Animator::resetTrigger(const std::string& name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) it->second.set = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second.set;
}

// The flag does not queue: two sets followed by two consumes give true, then false, while
// triggerCount still reads 2.
bool Animator::consumeTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second.set) return false;
    it->second.set = false;
    return true;
}

int Animator::triggerCount(std::string_view name) const {
    auto it = triggers_.find(name);
    return it == triggers_.end() ? 0 : it->second.count;
}

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

int Animator::getInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

}  // namespace sd
