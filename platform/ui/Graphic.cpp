/*
 * Gets a graphic's screen rectangle from the RectTransform on its object, looked up anew on each
 * call.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace sd {

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

Rect Graphic::screenRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->screenRect() : Rect{};
}

SD_REGISTER(Graphic)

}  // namespace sd
