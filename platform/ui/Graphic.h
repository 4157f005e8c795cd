#pragma once
// Base of everything drawn on a canvas. A graphic is shown while it is enabled and its object
// is active; with raycastTarget it also catches taps (and hides what lies below it).
#include "platform/core/Engine.h"
#include "platform/ui/Rect.h"

namespace sd {

class RectTransform;

class Graphic : public Behaviour {
    SD_COMPONENT(Graphic, Behaviour)
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The screen rectangle of the element; empty without a RectTransform or a Canvas.
    Rect screenRect() const;

    static void describe(Describe<Graphic>& d) {
        d.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace sd
