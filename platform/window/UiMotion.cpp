/*
 * Holds one value per object in three maps and moves it on at the first request after
 * beginFrame(); later requests in the same drawing get the same value back. Each drawing must
 * therefore run beginFrame(), then the requests, then endFrame(), which erases the entries nobody
 * asked for.
 */
#include "platform/window/UiMotion.h"

#include <algorithm>
#include <cmath>

namespace sd::gfx {

namespace {

// The exponential makes the easing independent of the frame rate: at rate 20, a dt of 0.05 covers
// 1 - e^-1, about 63 %, of the gap. Landing exactly on the target within 0.001 lets settled()
// compare with !=.
float approach(float from, float to, float rate, float dt) {
    const float next = from + (to - from) * (1 - std::exp(-rate * dt));
    return std::fabs(next - to) < 1e-3f ? to : next;
}

}  // namespace

void UiMotion::beginFrame(float dt) {
    dt_ = std::clamp(dt, 0.0f, 0.25f);
    for (auto* m : {&panels_, &buttons_, &fills_})
        for (auto& [k, v] : *m) v.seen = false;
}

void UiMotion::endFrame() {
    for (auto* m : {&panels_, &buttons_, &fills_})
        std::erase_if(*m, [](const auto& kv) { return !kv.second.seen; });
}

float UiMotion::appear(ObjectId panel) {
    auto [it, fresh] = panels_.try_emplace(key(panel));
    Value& v = it->second;
    // Several graphics of one panel ask in a frame: it moves on once.
    if (!v.seen && !fresh) v.v = std::min(1.0f, v.v + dt_ / kAppear);
    v.seen = true;
    v.target = 1;
    return v.v;
}

float UiMotion::eased(float appear) {
    const float t = 1 - std::clamp(appear, 0.0f, 1.0f);
    return 1 - t * t * t;
}

float UiMotion::buttonScale(ObjectId button, bool hovered, bool pressed) {
    auto [it, fresh] = buttons_.try_emplace(key(button));
    Value& v = it->second;
    const float want = pressed ? kPressScale : hovered ? kHoverScale : 1.0f;
    if (fresh) v.v = 1;
    if (!v.seen) v.v = approach(v.v, want, kButtonRate, dt_);
    v.seen = true;
    v.target = want;
    return v.v;
}

float UiMotion::fill(ObjectId bar, float target) {
    auto [it, fresh] = fills_.try_emplace(key(bar));
    Value& v = it->second;
    if (fresh) v.v = target;
    if (!v.seen) v.v = approach(v.v, target, kFillRate, dt_);
    v.seen = true;
    v.target = target;
    return v.v;
}

bool UiMotion::settled() const {
    for (const auto* m : {&panels_, &buttons_, &fills_})
        for (const auto& [k, v] : *m)
            if (v.v != v.target) return false;
    return true;
}

}  // namespace sd::gfx
