#pragma once
// An on-screen driving button for the mouse and touch: while a pointer holds it down, the car
// package's raw controls see its button held (steer left or right, brake, handbrake). The
// steering buttons steer in every control mode, so a player without a tilting phone or a
// keyboard can always drive.
#include <span>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"

namespace sd {

enum class TouchKind { Left, Right, Brake, Handbrake };
std::span<const std::string_view> enumNames(TouchKind);

class TouchControl : public Behaviour, public PointerHandler {
    SD_COMPONENT(TouchControl, Behaviour)
  public:
    TouchKind kind = TouchKind::Left;
    bool held() const { return held_; }

    static void describe(Describe<TouchControl>& d) { d.field("kind", &TouchControl::kind); }

    void onPointerDown() override { set(true); }
    void onPointerUp() override { set(false); }
    void onDisable() override { set(false); }

  private:
    void set(bool down);
    bool held_ = false;
};

}  // namespace sd
