#pragma once
// The root of a user-interface tree: it covers the whole screen and scales its contents from
// a reference resolution to the screen size held by the UISystem (matching width and height
// half and half). Canvases with a higher sortingOrder draw above the others and are hit first.
#include "platform/core/Engine.h"
#include "platform/ui/Rect.h"

namespace sd {

class Canvas : public Behaviour {
    SD_COMPONENT(Canvas, Behaviour)
  public:
    Vec2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height; in between blends the two in log space.
    float matchWidthOrHeight = 0.5f;
    // Off: one canvas unit is one pixel.
    bool scaleWithScreenSize = true;
    int sortingOrder = 0;

    // Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The canvas size in canvas units.
    Vec2 size() const;
    // The whole screen in pixels.
    Rect screenRect() const;

    static void describe(Describe<Canvas>& d) {
        d.field("referenceResolution", &Canvas::referenceResolution)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
            .field("sortingOrder", &Canvas::sortingOrder);
    }
};

}  // namespace sd
