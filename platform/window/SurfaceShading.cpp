/*
 * Supplies the surface patterns' scale and layer on the CPU side and the GLSL that uses them.
 * surfaceMapOf turns a surface number into the two values the shader takes as uSurfaceMap. The
 * GLSL is a fragment, not a whole shader: names such as uColor, vWorld, vNormal, uAmbient, uDirDir
 * and uSkyHorizon have to be declared before it in the program.
 */
#include "platform/window/SurfaceShading.h"

#include <array>

#include "platform/window/Textures.h"

namespace sd::gfx {

// The tile sizes stand in SurfaceLayer's order, so a new or moved layer needs its size at the same
// place.
SurfaceMap surfaceMapOf(int surface) {
    // Metres one tile covers: asphalt, grass, concrete, wall, windows (one floor), dirt.
    static constexpr std::array<float, static_cast<size_t>(SurfaceLayer::Count)> kTile{
        7.0f, 9.0f, 4.0f, 4.0f, 3.2f, 7.0f};
    // Surface numbers start at 1 and layers at 0; a number outside the patterned range gives -1.
    const int layer = surfaceLayer(surface);
    if (layer < 0) return {};
    // The shader multiplies metres by this scale, hence the inverse: surface 5 is layer 4 with 3.2
    // m tiles, so 0.3125 tiles a metre.
    return {1.0f / kTile[static_cast<size_t>(layer)], static_cast<float>(layer)};
}

// The window grid of 1.6 by 3.2 m in the text fits the 3.2 m window tile with its two panes, so
// change them together. Texture colours are doubled because surfacePixels stores a multiplier of 1
// as 128. Occlusion is read from vNormal's length, so skyLight needs the unnormalised varying
// besides its unit N. The paint's sky reflection rises from 0.05 seen head-on to 0.6 at grazing
// angles, the glass's from 0.18 to 0.78.
const char* surfaceShadingGlsl() {
    return R"(
uniform int uSurface;
uniform vec2 uSurfaceMap;  // tiles a metre, layer
uniform sampler2D uSurfaceTex;  // the material's pattern
uniform vec4 uSkyParams;
uniform vec3 uHemiSky;
uniform vec3 uHemiGround;
uniform int uBakedAo;  // merged geometry: the normal's length is the sky light it gets

struct SurfaceLook {
    vec3 color;
    vec3 emission;
    float gloss;
};

float cellHash(vec2 c) { return fract(sin(dot(c, vec2(127.1, 311.7))) * 43758.5453); }

// The material's colour, glow and gloss at this point of its surface.
SurfaceLook surfaceLook(vec3 n) {
    SurfaceLook s = SurfaceLook(uColor.rgb, uEmission, uGloss);
#ifdef PATTERN
    if (uSurface < 1 || uSurface > 6) return s;
    vec3 a = abs(n);
    vec2 uv = a.y > 0.6 ? vWorld.xz : vec2(a.x > a.z ? vWorld.z : vWorld.x, vWorld.y);
    vec4 t = texture(uSurfaceTex, uv * uSurfaceMap.x);
    s.color *= t.rgb * 2.0;
    s.gloss *= t.a;
#ifdef WINDOWS
    {
        s.gloss = 0.9 * t.a + 0.2;
        // At night a share of the windows is lit, each its own warmth; the grid is two panes
        // a tile across and one floor high.
        float night = clamp(uSkyParams.x - 1.0, 0.0, 1.0);
        vec2 cell = floor(uv / vec2(1.6, 3.2));
        float h = cellHash(cell);
        float lit = step(h, 0.5 * night) * t.a;
        vec3 warm = mix(vec3(1.0, 0.72, 0.38), vec3(0.85, 0.9, 1.0), fract(h * 7.3));
        s.emission += warm * lit * (0.65 + 0.5 * fract(h * 13.1));
        s.color *= 1.0 - 0.6 * night;
    }
#endif
#endif
    return s;
}

// The sky light on a surface facing N, less where the merged geometry's occlusion says.
vec3 skyLight(vec3 n) {
    float ao = uBakedAo != 0 ? clamp(length(vNormal), 0.3, 1.0) : 1.0;
    return uAmbient * mix(uHemiGround, uHemiSky, n.y * 0.5 + 0.5) * ao;
}

// The sky seen in a faint reflection along R: the dome's gradient without its costly curve
// (every lit pixel pays for it).
vec3 skyReflection(vec3 r) {
    if (r.y >= 0.0) return mix(uSkyHorizon, uSkyTop, r.y * (2.0 - r.y));
    return mix(uSkyHorizon, uSkyGround, clamp(-r.y * 4.0, 0.0, 1.0));
}

// Car paint and glass over the lit colour COL: the sky mirrored more at grazing angles and the
// sun's sharp highlight on the clear coat, both in its shadow when the sun is hidden.
vec3 surfaceFinish(vec3 col, vec3 n, vec3 v, float sunShadow) {
#ifndef FINISH
    return col;
#else
    if (uSurface != 10 && uSurface != 11) return col;
    vec3 r = reflect(-v, n);
    float k = 1.0 - max(dot(n, v), 0.0);
    float k2 = k * k;
    vec3 mirrored = skyReflection(r) * mix(0.45, 1.0, sunShadow);
    vec3 glint = vec3(0.0);
    if (uDirCount > 0) {
        float rs = max(dot(r, -uDirDir[0]), 0.0);
        float r2 = rs * rs, r4 = r2 * r2, r8 = r4 * r4, r16 = r8 * r8, r32 = r16 * r16;
        float r64 = r32 * r32, r128 = r64 * r64, r256 = r128 * r128;
        glint = uDirColor[0] * (r256 * 2.5 + r32 * 0.12) * sunShadow;
    }
    if (uSurface == 10) return col + mirrored * (0.05 + 0.55 * k2 * k2 * k) + glint;
    return mix(col, mirrored, 0.18 + 0.6 * k2 * k) + glint * 1.5;
#endif
}
)";
}

}  // namespace sd::gfx
