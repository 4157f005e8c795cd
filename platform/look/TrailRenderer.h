#pragma once
// A trail left behind by the object while `emitting`: the window keeps the points the object
// passed through for `time` seconds and draws a ribbon `width` wide in `color`, fading out
// towards its end.
#include "platform/core/Object.h"

namespace sd {

class TrailRenderer : public Behaviour {
    SD_COMPONENT(TrailRenderer, Behaviour)
  public:
    bool emitting = true;
    float time = 5;  // seconds a point stays on the trail
    float width = 1;
    Color color = Color::white();

    static void describe(Describe<TrailRenderer>& d) {
        d.field("emitting", &TrailRenderer::emitting)
            .field("time", &TrailRenderer::time)
            .field("width", &TrailRenderer::width)
            .field("color", &TrailRenderer::color);
    }
};

}  // namespace sd
