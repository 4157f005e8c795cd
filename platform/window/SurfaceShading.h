#pragma once
// The lit surfaces' materials in GLSL, spliced into the mesh program after the sky function:
// the generated pattern of a material's surface kind laid in world space (tops by x and z,
// sides by their horizontal axis and the height), windows that light at night, the sky light
// from above and below (a hemisphere), and the finishes of car paint (a clear coat) and glass.
//
// The pattern is compiled in with PATTERN defined (and the windows' lights with WINDOWS too)
// and the finishes with FINISH, so a program without them costs the plain surfaces nothing.
// Its uniforms: uSurface (the material's "_Surface"), uSurfaceMap (its tiles a metre and
// layer, surfaceMapOf), uSurfaceTex (the material's pattern, Textures.h), uSkyParams (time of
// day first), uHemiSky and uHemiGround, uBakedAo (1 for merged batches, whose normals carry
// the baked occlusion, see AmbientOcclusion.h).
namespace sd::gfx {

// The surface kinds with a finish of their own rather than a pattern.
constexpr int kSurfacePaint = 10;
constexpr int kSurfaceGlass = 11;
// The patterned kind whose panes light at night.
constexpr int kSurfaceWindows = 5;

const char* surfaceShadingGlsl();

// The pattern of SURFACE: how many tiles a metre it is laid at and its layer of the surface
// texture (0, 0 for a surface without a pattern).
struct SurfaceMap {
    float tilesPerMetre = 0, layer = 0;
};
SurfaceMap surfaceMapOf(int surface);

}  // namespace sd::gfx
