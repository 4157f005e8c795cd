#pragma once
// An animation controller's parameters. There is no state machine here: triggers, bools,
// floats and integers are stored by name, and every setTrigger is counted, so tests and the
// runner can see what the game asked for. A trigger stays set until resetTrigger or until
// whoever animates the object (the window's camera rig for "zoomOut") consumes it. Parameters
// are stored whether or not the animator is enabled, as on the original engine.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace sd {

class Animator : public Behaviour {
    SD_COMPONENT(Animator, Behaviour)
  public:
    std::string lastTrigger;  // the latest setTrigger name, for the runner

    static void describe(Describe<Animator>& d) {
        d.field("lastTrigger", &Animator::lastTrigger)
            .op("setTrigger", &Animator::setTrigger)
            .op("resetTrigger", &Animator::resetTrigger);
    }

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(std::string_view name) const;
    // True once for each time the trigger was set: clears it.
    bool consumeTrigger(std::string_view name);
    // setTrigger calls with NAME so far.
    int triggerCount(std::string_view name) const;

    void setBool(const std::string& name, bool v) { bools_[name] = v; }
    bool getBool(std::string_view name) const;  // false when never set
    void setFloat(const std::string& name, float v) { floats_[name] = v; }
    float getFloat(std::string_view name) const;  // 0 when never set
    void setInteger(const std::string& name, int v) { ints_[name] = v; }
    int getInteger(std::string_view name) const;  // 0 when never set

  private:
    struct Trigger {
        bool set = false;
        int count = 0;
    };
    std::map<std::string, Trigger, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
};

}  // namespace sd
