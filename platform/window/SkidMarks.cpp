/*
 * Lays tyre marks as the rear wheels scrub and turns them into ribbons for drawing. Each update
 * first ages and expires the old segments, then extends or closes each tyre's strip; append only
 * reads the result.
 */
#include "platform/window/SkidMarks.h"

#include <algorithm>

#include "platform/window/Effects.h"

namespace sd::gfx {

void SkidMarks::clear() {
    segments_.clear();
    // A closed tyre starts afresh, so no segment bridges the cleared stretch.
    for (Tyre& t : tyres_) t.open = false;
}

float SkidMarks::opacity(const Segment& s) {
    // At age 12.5 this gives 1 - 2.5 / 5 = 0.5.
    const float fade = s.age <= kHold ? 1.0f : 1.0f - (s.age - kHold) / kFade;
    return std::clamp(fade, 0.0f, 1.0f) * s.strength;
}

void SkidMarks::update(const CarState& car, float dt, bool enabled) {
    if (dt > 0) {
        // Segments join at the back with age 0 and age together, so the front is the oldest and
        // checking it is enough.
        for (Segment& s : segments_) s.age += dt;
        while (!segments_.empty() && segments_.front().age >= kHold + kFade) segments_.pop_front();
    }
    const float scrub = car.present && enabled ? car.skid() : 0.0f;
    for (int i = 0; i < 2; ++i) {
        Tyre& tyre = tyres_[i];
        const TyreContact& c = car.rear[i];
        // Marks only where a tyre scrubs a hard surface (loose ground throws dust instead).
        if (scrub < 0.15f || !c.onGround || c.loose) {
            tyre.open = false;
            continue;
        }
        if (!tyre.open) {
            tyre.open = true;
            tyre.last = c.point;
            continue;
        }
        const float moved = distance(tyre.last, c.point);
        if (moved < kSpacing) continue;
        // The limit is 4.4 units in one step.
        if (moved > 4 * kSpacing + 3.0f) {  // a respawn or a cut: start a new strip
            tyre.last = c.point;
            continue;
        }
        // Strength runs from 0.5 at the faintest scrub to 1 from 0.65 up.
        segments_.push_back({tyre.last, c.point, c.normal, std::min(1.0f, 0.35f + scrub), 0});
        if (segments_.size() > kMaxSegments) segments_.pop_front();
        tyre.last = c.point;
    }
}

void SkidMarks::append(std::vector<Ribbon>& out) const {
    for (const Segment& s : segments_) {
        const float a = opacity(s);
        if (a <= 0.01f) continue;
        const Vec3 lift = s.normal * kLift;
        Ribbon r;
        r.from = s.from + lift;
        r.to = s.to + lift;
        r.width = kWidth;
        r.normal = s.normal;
        r.color = Color(0.04f, 0.04f, 0.045f, 0.7f * a);
        out.push_back(r);
    }
}

}  // namespace sd::gfx
