#pragma once
// The interface's motion, drawn by the window only: a panel slides up into place and fades
// in over `kAppear` seconds the first time it is drawn after not being shown; a button grows
// a little under the pointer and sinks in while pressed, eased; a filled bar (the boost
// meter, the speed bar) eases to its amount instead of jumping. Nothing here is read by the
// game: the UISystem's rectangles and values are never changed, only where they are drawn.
//
// Keyed by object id, so a destroyed panel's successor starts afresh; whatever was not seen
// in a drawing is forgotten, so a hidden panel comes back with its slide again.
#include <cstdint>
#include <unordered_map>

#include "platform/core/Object.h"

namespace sd::gfx {

class UiMotion {
  public:
    static constexpr float kAppear = 0.2f;  // seconds a panel takes to come in
    static constexpr float kSlide = 36.0f;  // pixels (at 1080 lines) it rises from
    static constexpr float kHoverScale = 1.05f;
    static constexpr float kPressScale = 0.93f;
    static constexpr float kButtonRate = 20.0f;  // per second, the buttons' easing
    static constexpr float kFillRate = 10.0f;    // per second, the bars' easing

    // Starts a drawing DT real seconds after the last one (0: nothing moves on).
    void beginFrame(float dt);
    // Forgets what the drawing did not show.
    void endFrame();

    // A panel drawn this frame: how far it has come in, 0 (just shown) .. 1 (at rest).
    float appear(ObjectId panel);
    // The eased ease-out curve of an appearance: how much of the slide and fade is done.
    static float eased(float appear);
    // A button's drawn scale, eased towards its hovered or pressed look.
    float buttonScale(ObjectId button, bool hovered, bool pressed);
    // A bar's drawn fill, eased towards TARGET (the first sight shows TARGET at once).
    float fill(ObjectId bar, float target);

    // Whether everything shown has come to rest (tests, and nothing left to animate).
    bool settled() const;
    size_t tracked() const { return panels_.size() + buttons_.size() + fills_.size(); }

  private:
    static uint64_t key(ObjectId id) {
        return (static_cast<uint64_t>(id.index) << 32) | id.generation;
    }
    struct Value {
        float v = 0;
        bool seen = false;
        float target = 0;
    };
    std::unordered_map<uint64_t, Value> panels_, buttons_, fills_;
    float dt_ = 0;
};

}  // namespace sd::gfx
