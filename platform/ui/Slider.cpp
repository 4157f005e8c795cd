/*
 * Keeps a slider's value in range and moves its fill and handle to match. Code and pointer input
 * both end in one private setter, which redraws and notifies only on a real change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace sd {

float Slider::clampValue(float v) const {
    // The limits may be given in reverse order, but std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    float nv = clampValue(v);
    if (nv == value()) {
        // The stored value may lie outside the range, so the clamped one replaces it even when
        // nothing visible changes.
        value_ = nv;
        return;
    }
    value_ = nv;
    updateVisuals();
    if (notify) onValueChanged.invoke(nv);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    if (std::abs(maxValue - minValue) < 1e-6f) return 0;
    // Reversed limits work too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * clamp01(t));
}

void Slider::setFromScreenPoint(Vec2 p) {
    const RectTransform* rt = getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect();
    if (r.width <= 0) return;
    setNormalizedValue((p.x - r.x) / r.width);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {t, 1};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {t, 0};
        h->anchorMax = {t, 1};
    }
}

SD_REGISTER(Slider)

}  // namespace sd
