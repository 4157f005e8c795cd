#pragma once
// The lit surfaces' materials in GLSL, spliced into the mesh program after the sky function:
// the generated pattern of a material's surface kind laid in world space (tops by x and z,
// sides by their horizontal axis and the height), windows that light at night, the sky light
// from above and below (a hemisphere), and the finishes of car paint (a clear coat) and glass.
//
// Its uniforms: uSurface (the material's "_Surface"), uSurfaceTex (the layers of
// Textures.h), uSkyParams (time of day, cloud cover, seconds), uHemiSky and uHemiGround.
namespace sd::gfx {

// The surface kinds with a finish of their own rather than a pattern.
constexpr int kSurfacePaint = 10;
constexpr int kSurfaceGlass = 11;

const char* surfaceShadingGlsl();

}  // namespace sd::gfx
