#pragma once
// Illustrations drawn in code (sky, road, a car with round wheels) for the mode cards of the
// level selection and the splash's title art; each made once and shared.
#include "platform/look/Texture.h"

namespace content {

// The picture of mode ID (1 stunt, 2 car attack, 3 endless, 4 test drive, 5 drift); the stunt
// picture for any other id.
sd::TexturePtr modePictureTexture(int id);

// A car of PAINT seen from the side, on a clear background (2:1), for a reward that is a car.
sd::TexturePtr carPictureTexture(sd::Color paint);

// The splash's title art: a road rising to a ramp on a floating island and a car leaping off
// it between clouds, on a clear background (the splash's sky shows through).
sd::TexturePtr titleArtTexture();

}  // namespace content
