#pragma once
// Dark tyre marks left on the road behind the rear wheels while the car slides or brakes
// hard: a strip of short segments per tyre, lying on the surface the tyre touched. A mark
// stays for `kHold` seconds of game time, then fades out over `kFade`; at most `kMaxSegments`
// are kept (the oldest give way). Drawn with the trails, never read by the game.
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/window/CarFeel.h"

namespace sd::gfx {

struct Ribbon;

class SkidMarks {
  public:
    static constexpr size_t kMaxSegments = 600;
    static constexpr float kHold = 10.0f;     // seconds in full
    static constexpr float kFade = 5.0f;      // then fading to nothing
    static constexpr float kSpacing = 0.35f;  // units of tyre travel per segment
    static constexpr float kWidth = 0.24f;    // of one tyre's mark
    static constexpr float kLift = 0.03f;     // above the surface, so it never sinks in

    struct Segment {
        Vec3 from, to, normal;
        float strength = 1;  // how hard the tyre scrubbed, 0..1
        float age = 0;
    };

    // Ages the marks by DT seconds (game time) and lays new ones where CAR's rear tyres
    // scrub (none when ENABLED is false: the lowest quality level).
    void update(const CarState& car, float dt, bool enabled);
    // How visible a segment is now: 0..1.
    static float opacity(const Segment& s);
    // The marks as flat strips on their surfaces.
    void append(std::vector<Ribbon>& out) const;
    const std::deque<Segment>& segments() const { return segments_; }
    void clear();

  private:
    std::deque<Segment> segments_;
    struct Tyre {
        bool open = false;  // the last point starts the next segment
        Vec3 last;
    };
    Tyre tyres_[2];
};

}  // namespace sd::gfx
