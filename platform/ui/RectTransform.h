#pragma once
// Placement of a user-interface element inside its parent's rectangle: anchors (fractions of
// the parent), a pivot (fraction of the element itself), a position of the pivot relative to
// the anchors and a size added to the anchor span. The chain of parents ends at a Canvas,
// which covers the screen. The transform's local scale (x, y) scales an element about its
// pivot, children included; rotation and the local position are not used for layout.
#include "platform/core/Engine.h"
#include "platform/ui/Rect.h"

namespace sd {

class Canvas;

class RectTransform : public Behaviour {
    SD_COMPONENT(RectTransform, Behaviour)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Stretches the element over its parent (anchors 0..1, no offset, no extra size).
    void stretch();
    // Fixed size, anchored and pivoted at the centre of the parent, at POS from it.
    void place(Vec2 pos, Vec2 size);

    // The rectangle in screen pixels (bottom-left origin). Empty (zero size at the origin)
    // when the element is under no Canvas.
    Rect screenRect() const;
    // The rectangle in the element's own units, relative to its pivot (as in the editor).
    Rect rect() const;
    // The nearest Canvas above (or on) this object; null when there is none.
    Canvas* canvas() const;

    static void describe(Describe<RectTransform>& d) {
        d.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta);
    }
};

}  // namespace sd
