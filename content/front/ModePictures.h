#pragma once
// The pictures on the mode cards of the level selection: small illustrations drawn in code
// (sky, road, a car with round wheels), one per mode, made once and shared.
#include "platform/look/Texture.h"

namespace content {

// The picture of mode ID (1 stunt, 2 car attack, 3 endless, 4 test drive, 5 drift); the stunt
// picture for any other id.
sd::TexturePtr modePictureTexture(int id);

}  // namespace content
