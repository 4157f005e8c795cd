#pragma once
// The patterns of the surfaces, generated at start-up by code (no image files): asphalt,
// grass, concrete slabs, facade walls, window panes and dirt, each a seamless square tile of
// colour multipliers (128 leaves the material's colour as it is), and the sky's cloud and
// star map. The window lays them in world space, so no mesh needs texture coordinates.
#include <cstdint>
#include <vector>

#include "platform/window/Gl.h"

namespace sd::gfx {

// The layers of the surface texture array, in order. A material's "_Surface" picks one
// (see surfaceLayer).
enum class SurfaceLayer { Asphalt, Grass, Concrete, Wall, Windows, Dirt, Count };

// The layer a material's "_Surface" value draws with, or -1 for none (plain, paint, glass).
int surfaceLayer(int surface);

// The side of every generated tile, in texels.
constexpr int kSurfaceTexels = 256;

// LAYER's pixels, RGBA8 row by row, kSurfaceTexels square; the same every call. RGB are
// multipliers of the material's colour (x / 128); A is the layer's mask: 255 where a window
// pane is (it may light at night), the wear elsewhere (255 unworn).
std::vector<uint8_t> surfacePixels(SurfaceLayer layer);

// The sky's map, RG8, kSurfaceTexels square: R cloud density, G stars.
std::vector<uint8_t> skyPixels();

// Uploads every surface layer as a mipmapped 2D texture that repeats, in layer order (a
// software rasteriser samples plain 2D textures of bytes on its fastest path).
std::vector<GlTexture> makeSurfaceTextures();
// Uploads the sky's map as a mipmapped 2D texture that repeats.
GlTexture makeSkyTexture();

}  // namespace sd::gfx
