#pragma once
// An image shown from a texture made at run time (a downloaded picture, for instance).
// Without a texture it draws a plain rectangle in its colour.
#include "platform/look/Texture.h"
#include "platform/ui/Graphic.h"

namespace sd {

class RawImage : public Graphic {
    SD_COMPONENT(RawImage, Graphic)
  public:
    TexturePtr texture;

    static void describe(Describe<RawImage>&) {}
};

}  // namespace sd
