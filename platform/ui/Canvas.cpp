/*
 * Derives a canvas's scale from the UISystem's screen size and its own size from that scale.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/ui/UISystem.h"

namespace sd {

float Canvas::scaleFactor() const {
    if (!scaleWithScreenSize) return 1;
    Vec2 screen = engine().service<UISystem>().screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Twice the reference width at the reference height gives logs 1 and 0; a match of 0.5 blends
    // them to 0.5, a scale of about 1.41.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float match = clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::size() const {
    Vec2 screen = engine().service<UISystem>().screenSize();
    float s = scaleFactor();
    return {screen.x / s, screen.y / s};
}

Rect Canvas::screenRect() const {
    Vec2 screen = engine().service<UISystem>().screenSize();
    return Rect(0, 0, screen.x, screen.y);
}

SD_REGISTER(Canvas)

}  // namespace sd
