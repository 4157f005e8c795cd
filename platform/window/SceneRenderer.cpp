#include "platform/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/LookMotion.h"
#include "platform/look/ParticleSystem.h"
#include "platform/look/PostProcessVolume.h"
#include "platform/look/QualitySettings.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "platform/look/TrailRenderer.h"
#include "platform/physics/Components.h"
#include "platform/window/CarEffects.h"
#include "platform/window/CarShadows.h"
#include "platform/window/FramePoses.h"
#include "platform/window/MeshBuilder.h"
#include "platform/window/SkidMarks.h"
#include "platform/window/Sky.h"
#include "platform/window/Occlusion.h"
#include "platform/window/StaticBatch.h"
#include "platform/window/SurfaceShading.h"
#include "platform/window/Textures.h"
#include "platform/window/camera/ChaseCamera.h"

namespace sd::gfx {

namespace {

constexpr int kMaxDirLights = 2;
constexpr int kMaxPointLights = 8;
// The ground round the camera is split into square cells, each with the point lights that
// reach it, so a pixel evaluates only those even in a large merged batch.
constexpr int kLightGridSide = 64;
constexpr float kLightGridCell = 8;
// Renderers that stand still are merged per square of the ground this wide (metres).
constexpr float kBatchCell = 128;
// A renderer that has not moved for this many drawings is merged with the still ones.
constexpr long kStillFrames = 60;
// A renderer whose bounding sphere shows smaller than this radius in the window's pixels is
// drawn with its shape's far mesh: its facets are then well under a pixel. (The window's, not
// the drawn picture's: a picture drawn smaller is shown larger, and shows as much.)
constexpr float kFarMeshPixels = 12;
// Still boxes at least this long on every edge (metres: the city's buildings) hide what is
// behind them; the nearest of them in view, up to this many, are drawn into the occlusion grid.
constexpr float kOccluderEdge = 3;
constexpr size_t kMaxOccluders = 64;

// Normals go through their own matrix because a scale that differs by axis would tilt them if they
// used uModel. They are normalised per pixel later, since interpolation shortens them anyway.
// uShadowMat already includes the step to 0..1 texture coordinates.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uShadowMat;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vShadow = uShadowMat * w;
    gl_Position = uViewProj * w;
}
)";

const char* kSkyFunction = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;    // towards the sun; zero without one
uniform vec3 uSunColor;
vec3 skyColor(vec3 d) {
    vec3 c;
    if (d.y >= 0.0) c = mix(uSkyHorizon, uSkyTop, sqrt(clamp(d.y, 0.0, 1.0)));
    else c = mix(uSkyHorizon, uSkyGround, sqrt(clamp(-d.y * 4.0, 0.0, 1.0)));
    return c;
}
// The sky with the sun: a bright disc and a warm glow round it.
vec3 skyWithSun(vec3 d) {
    vec3 c = skyColor(d);
    float s = max(dot(d, uSunDir), 0.0);
    // Powers by squaring: s^8 and s^64.
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    c += uSunColor * (s8 * 0.25 + s32 * s32 * 0.35);
    c = mix(c, vec3(1.0, 0.98, 0.9), smoothstep(0.9985, 0.9993, s));
    return c;
}
)";

// The lit surface's fragment shader; the water variant is the same with WATER defined.
const char* kMeshFsHead = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform vec3 uAmbient;
uniform int uDirCount;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
uniform int uPointCount;
uniform int uPointMask;
uniform usampler2D uLightGrid;
uniform vec4 uLightGridArea;  // x and z of its corner, cells per unit, cells per side (0: none)
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
uniform vec4 uPointSpot[8];
uniform vec3 uCamPos;
uniform float uReflect;
uniform vec4 uFog;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowTexel;
uniform float uTime;
out vec4 fragColor;
)";

const char* kMeshFsBody = R"(
float shadowFactor(vec3 n) {
    if (uShadowOn == 0) return 1.0;
    vec3 sc = vShadow.xyz / vShadow.w;
    if (sc.x <= 0.0 || sc.x >= 1.0 || sc.y <= 0.0 || sc.y >= 1.0 || sc.z >= 1.0) return 1.0;
    float bias = 0.0015;
#ifdef ONE_SHADOW_TAP
    // One lookup: the map's own filtering blends the four texels round it.
    return mix(0.35, 1.0, texture(uShadowMap, vec3(sc.xy, sc.z - bias)));
#endif
    float s = 0.0;
    s += texture(uShadowMap, vec3(sc.xy + vec2(-0.5, -0.5) * uShadowTexel, sc.z - bias));
    s += texture(uShadowMap, vec3(sc.xy + vec2(0.5, -0.5) * uShadowTexel, sc.z - bias));
    s += texture(uShadowMap, vec3(sc.xy + vec2(-0.5, 0.5) * uShadowTexel, sc.z - bias));
    s += texture(uShadowMap, vec3(sc.xy + vec2(0.5, 0.5) * uShadowTexel, sc.z - bias));
    return mix(0.35, 1.0, s * 0.25);
}
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uCamPos - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
#ifdef WATER
    // Ripples: four travelling waves of falling size tilt the normal of the surface's top.
    // They fade out with distance, where they would only shimmer.
    float ripple = step(0.5, n.y) * clamp(1.0 - dist / 250.0, 0.0, 1.0);
    vec2 wp = vWorld.xz;
    vec2 g = vec2(0.6, 0.8) * cos(dot(wp, vec2(0.6, 0.8)) * 0.35 + uTime * 1.1) * 0.22;
    g += vec2(-0.9, 0.44) * cos(dot(wp, vec2(-0.9, 0.44)) * 0.8 + uTime * 1.7) * 0.16;
    g += vec2(0.3, -0.95) * cos(dot(wp, vec2(0.3, -0.95)) * 1.9 + uTime * 2.6) * 0.12;
    g += vec2(-0.5, -0.87) * cos(dot(wp, vec2(-0.5, -0.87)) * 4.3 + uTime * 3.9) * 0.07;
    n = normalize(n + vec3(g.x, 0.0, g.y) * ripple);
#endif
    SurfaceLook look = surfaceLook(n);
    float sunShadow = 1.0;
    // Ambient light from the sky above, less from the ground below.
    vec3 diffuse = skyLight(n);
    vec3 specular = vec3(0.0);
    float specPower = 16.0 + 112.0 * look.gloss;
    float specAmount = 0.06 + 0.5 * look.gloss;
    for (int i = 0; i < uDirCount; ++i) {
        vec3 l = -uDirDir[i];
        float ndl = max(dot(n, l), 0.0);
        // A surface turned away from the light gets none of it: no shadow to look up (water
        // still darkens its mirrored sky in the shade).
#ifdef WATER
        float s = i == 0 ? shadowFactor(n) : 1.0;
#else
        float s = i == 0 && ndl > 0.0 ? shadowFactor(n) : 1.0;
#endif
        if (i == 0) sunShadow = s;
        diffuse += uDirColor[i] * ndl * s;
    }
    // The sun's highlight; a fill light's would cost every pixel for a glint hardly seen.
    if (uDirCount > 0) {
        vec3 l = -uDirDir[0];
        vec3 h = normalize(l + v);
        specular = uDirColor[0] * pow(max(dot(n, h), 0.0), specPower) * specAmount * sunShadow *
                   step(0.0, dot(n, l));
    }
    int pointMask = uPointMask;
    vec2 cell = (vWorld.xz - uLightGridArea.xy) * uLightGridArea.z;
    if (uLightGridArea.w > 0.0 && all(greaterThanEqual(cell, vec2(0.0))) &&
        all(lessThan(cell, vec2(uLightGridArea.w))))
        pointMask &= int(texelFetch(uLightGrid, ivec2(cell), 0).r);
    // Only the lights whose bits are set are visited (a software rasteriser would otherwise
    // run every light's code for every pixel, masked).
    pointMask &= (1 << uPointCount) - 1;
    while (pointMask != 0) {
        int i = int(log2(float(pointMask & -pointMask)) + 0.5);  // the lowest bit set
        pointMask &= pointMask - 1;
        vec3 L = uPointPos[i].xyz - vWorld;
        float d2 = dot(L, L);
        float r = uPointPos[i].w;
        float q = d2 / (r * r);
        if (q >= 1.0) continue;
        vec3 l = L * inversesqrt(max(d2, 1e-6));
        float att = clamp((1.0 - q) * 5.0, 0.0, 1.0) / (1.0 + 25.0 * q);
        if (uPointSpot[i].w > -1.5) {
            float c = dot(-l, uPointSpot[i].xyz);
            att *= smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.2), c);
        }
        diffuse += uPointColor[i] * max(dot(n, l), 0.0) * att;
    }
    vec3 col = look.color * diffuse + specular + look.emission;
#ifdef WATER
    // Water: the sky mirrored more the flatter it is seen (a Fresnel curve), the sun's glint
    // on the ripples, and its own colour looking straight down.
    vec3 rw = reflect(-v, n);
    float fres = 0.06 + 0.8 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
    col = mix(col, skyColor(rw) * mix(0.55, 1.0, sunShadow), fres);
    if (uDirCount > 0)
        col += uDirColor[0] * pow(max(dot(rw, -uDirDir[0]), 0.0), 220.0) * 1.6 * sunShadow;
#else
    if (uReflect > 0.0) {
        vec3 r = reflect(-v, n);
        float k = 1.0 - max(dot(n, v), 0.0), k2 = k * k;
        float fres = (0.04 + 0.2 * k2 * k2 * k) * (0.5 + uGloss);
        col += skyReflection(r) * fres * uReflect;
    }
    col = surfaceFinish(col, n, v, sunShadow);
#endif
    if (uFog.a > 0.0) {
        float fd = uFog.a * dist;
        float f = exp(-fd * fd);
        col = mix(uFog.rgb, col, f);
    }
    fragColor = vec4(col, uColor.a);
}
)";

// Covers the screen with one triangle and no vertex buffer: ids 0, 1 and 2 give the corners
// (-1,-1), (3,-1) and (-1,3), and vUv runs from 0 to 1 over the visible part.
const char* kFullscreenVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Red and blue are sampled at opposite offsets that grow from the centre outwards, while green
// stays put. At the right edge with an amount of 1 the shift is 0.5 * 0.02, one hundredth of the
// picture's width.
const char* kPostFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uAberration;
out vec4 fragColor;
void main() {
    vec2 off = (vUv - 0.5) * uAberration * 0.02;
    float r = texture(uScene, vUv + off).r;
    vec4 g = texture(uScene, vUv);
    float b = texture(uScene, vUv - off).b;
    fragColor = vec4(r, g.g, b, 1.0);
}
)";

// Reads attribute 0 only, so the lit meshes' vertex arrays serve here unchanged. uLightMvp is the
// light's view-projection already multiplied by the model matrix.
const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPos, 1.0); }
)";

// Empty because the depth is written without it and the shadow framebuffer has no colour
// attachment.
const char* kShadowFs = R"(#version 330 core
void main() {}
)";

// There is no model matrix: render builds trail and particle corners in world space on the CPU.
const char* kEffectVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The falloff is squared for a softer rim: halfway from centre to edge the opacity is 0.5 * 0.5 =
// 0.25.
const char* kEffectFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
    float a = 1.0;
    // Particles are round and soft; trail ribbons (u < 0) are flat.
    if (vUv.x >= 0.0) {
        float d = length(vUv - 0.5) * 2.0;
        a = clamp(1.0 - d, 0.0, 1.0);
        a *= a;
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The vertex array remembers the attributes and the index buffer, so binding vao is enough to
// draw. The parts are ranges within that index buffer.
struct GpuMesh {
    GlVertexArray vao;
    GlBuffer vbo, ibo;
    std::vector<MeshPart> parts;
};

// Uploaded as raw bytes, so the order and float types here must agree with the three attribute
// pointers set in Impl's constructor. A negative u marks a ribbon vertex.
struct EffectVertex {
    Vec3 pos;
    Color color;
    float u, v;
};

struct DrawItem {
    MeshShape shape;
    Mat4 model;
    std::array<float, 9> normal;
    Vec3 centre;   // of the bounding sphere, world
    float radius;  // of the bounding sphere
    bool mirrored;
    bool castShadows;
    std::span<const Material* const> materials;  // in the frame's list of every item's
    float depth;                                 // distance to the camera, for transparent sorting
    float glow = 1;  // the emission's factor (pulsing and blinking looks)
    const Renderer* renderer = nullptr;
    bool moving = false;     // under a body drawn between steps, a look's motion, or a wheel
    bool merged = false;     // drawn as part of a still batch
    uint64_t signature = 0;  // of what a still batch merges of it
    uint32_t firstMaterial = 0;
};

// The still renderers of one square of the ground, merged: one range per material.
struct GpuBatch {
    uint64_t signature = 0;
    GlVertexArray vao;
    GlBuffer vbo, ibo;
    std::vector<BatchGroup> groups;
    uint32_t shadowFirst = 0, shadowCount = 0;
    Vec3 lo, hi;
    // A still batch draws only the pieces a view sees: their ranges, the merged index list to
    // gather them from, and this view's gathered indices in a buffer of their own.
    std::vector<PieceRange> pieces;
    std::vector<uint32_t> indices;
    std::vector<std::array<Vec3, 8>> occluders;
    GlVertexArray visibleVao;
    GlBuffer visibleIbo;
    std::vector<PieceDetail> detail;
};

// Distance from P to the box LO..HI (0 inside).
float distanceToBox(Vec3 p, Vec3 lo, Vec3 hi) {
    Vec3 d{std::max({lo.x - p.x, 0.0f, p.x - hi.x}), std::max({lo.y - p.y, 0.0f, p.y - hi.y}),
           std::max({lo.z - p.z, 0.0f, p.z - hi.z})};
    return d.length();
}

// Every material of the item is opaque and not water (it may be merged with others).
bool allOpaque(const DrawItem& it) {
    for (const Material* m : it.materials) {
        if (!m) continue;
        Color col = m->hasProperty("_Color") ? m->getColor("_Color") : Color::white();
        if (col.a < 0.995f || m->getFloat("_Water") > 0) return false;
    }
    return !it.materials.empty();
}

// H with V mixed in, to notice a changed batch.
uint64_t mix(uint64_t h, uint64_t v) {
    v *= 0x9e3779b97f4a7c15ull;
    v ^= v >> 32;
    return (h ^ v) * 0xff51afd7ed558ccdull + 0x2545f4914f6cdd1dull;
}

// A camera's values copied out, so that its place can be corrected between physics steps without
// touching the Camera, and so that a default view can stand in for one. render fills it by
// position, so the field order matters.
struct Pose {
    Vec3 position;
    Quat rotation;
    float fov = 60, nearClip = 0.3f, farClip = 1000;
    CameraClear clear = CameraClear::Skybox;
    Color background;
};

// The six planes of a view-projection, to skip objects outside the view.
struct Frustum {
    std::array<std::array<float, 4>, 6> planes{};
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Row 3 plus row
    // i gives one plane of each pair and row 3 minus row i the other, so points inside have a
    // value of at least 0 for all six.
    explicit Frustum(const Mat4& m) {
        for (int i = 0; i < 3; ++i)
            for (int sign = 0; sign < 2; ++sign) {
                auto& p = planes[static_cast<size_t>(i * 2 + sign)];
                float k = sign ? -1.0f : 1.0f;
                for (int c = 0; c < 4; ++c) p[static_cast<size_t>(c)] = m.at(3, c) + k * m.at(i, c);
            }
    }
    // Rejects a sphere once it lies wholly behind one plane. The planes are not normalised, so the
    // radius is multiplied by the normal's length instead. A sphere near a corner may pass
    // although it is outside, which costs a draw but loses nothing visible.
    bool sees(Vec3 c, float r) const {
        for (const auto& p : planes) {
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r * len) return false;
        }
        return true;
    }
};

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }
Vec3 rgbScaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s}; }

void setVec3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

// A program drawing lit surfaces and where its uniforms are.
struct MeshProgram {
    GlProgram program;
    struct {
        GLint model, normalMat, viewProj, shadowMat, color, emission, ambient, dirCount, dirDir,
            dirColor, pointCount, pointMask, pointPos, pointColor, pointSpot, camPos, reflect, fog,
            shadowMap, shadowOn, shadowTexel, skyTop, skyHorizon, skyGround, gloss, time, lightGrid,
            lightGridArea, surface, surfaceMap, surfaceTex, skyParams, hemiSky, hemiGround, bakedAo;
    } u{};

    MeshProgram(const char* name, const std::string& fragment) {
        program = makeProgram(name, kMeshVs, fragment);
        auto m = [this](const char* n) { return glGetUniformLocation(program.get(), n); };
        u = {m("uModel"),       m("uNormalMat"),  m("uViewProj"),   m("uShadowMat"),
             m("uColor"),       m("uEmission"),   m("uAmbient"),    m("uDirCount"),
             m("uDirDir"),      m("uDirColor"),   m("uPointCount"), m("uPointMask"),
             m("uPointPos"),    m("uPointColor"), m("uPointSpot"),  m("uCamPos"),
             m("uReflect"),     m("uFog"),        m("uShadowMap"),  m("uShadowOn"),
             m("uShadowTexel"), m("uSkyTop"),     m("uSkyHorizon"), m("uSkyGround"),
             m("uGloss"),       m("uTime"),       m("uLightGrid"),  m("uLightGridArea"),
             m("uSurface"),     m("uSurfaceMap"), m("uSurfaceTex"), m("uSkyParams"),
             m("uHemiSky"),     m("uHemiGround"), m("uBakedAo")};
    }
};

// The material's surface kind and its pattern (of PATTERNS, bound to unit 3), for the bound
// program.
void setSurface(const MeshProgram& program, const Material& m,
                const std::vector<GlTexture>& patterns) {
    const int surface = static_cast<int>(std::lround(m.getFloat("_Surface")));
    const SurfaceMap map = surfaceMapOf(surface);
    glUniform1i(program.u.surface, surface);
    glUniform2f(program.u.surfaceMap, map.tilesPerMetre, map.layer);
    const auto layer = static_cast<size_t>(map.layer);
    if (map.tilesPerMetre > 0 && layer < patterns.size()) {
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, patterns[layer].get());
        glActiveTexture(GL_TEXTURE0);
    }
}

// The bound 2D texture is read with FILTER and clamped at its edges.
void sampleClamped(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The bound vertex array reads MeshVertex positions and normals from the bound array buffer.
void meshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
}

// A surface drawn as water: its material's "_Water" above 0.
bool isWater(const Material& m) { return m.getFloat("_Water") > 0; }

// The lit programs: plain, water, patterned, finished, windows.
constexpr size_t kPlainLit = 0, kWaterLit = 1, kPatternLit = 2, kFinishLit = 3, kWindowLit = 4,
                 kLitPrograms = 5;
// The program that draws M (but water, chosen apart).
size_t litProgramOf(const Material& m) {
    const int surface = static_cast<int>(std::lround(m.getFloat("_Surface")));
    if (surface == kSurfaceWindows) return kWindowLit;
    if (surfaceMapOf(surface).tilesPerMetre > 0) return kPatternLit;
    return surface == kSurfacePaint || surface == kSurfaceGlass ? kFinishLit : kPlainLit;
}

}  // namespace

struct SceneRenderer::Impl {
    GlProgram post, shadow, effect, depthOnly;
    // Every lit surface but water, and water (ripples and reflections cost only its pixels),
    // and the patterned and the finished (paint, glass) surfaces, whose code only their pixels
    // pay for: a software rasteriser runs every line of a program on every pixel it shades.
    std::array<std::unique_ptr<MeshProgram>, kLitPrograms> lit;
    // The sky dome with its clouds and stars, and without (its gradient and sun only).
    struct SkyProgram {
        GlProgram program;
        struct {
            GLint invViewProj, camPos, skyTop, skyHorizon, skyGround, sunDir, sunColor, skyMap,
                skyParams, cloudLit, cloudShade;
        } u{};
    };
    std::array<SkyProgram, 2> skies;
    // The surfaces' generated patterns (one texture a kind) and the sky's clouds
    // and stars.
    std::vector<GlTexture> surfaceTex;
    GlTexture skyTex;
    GLint depthModel = -1, depthViewProj = -1;
    GLint postScene = -1, postAberration = -1, shadowMvp = -1, effectViewProj = -1;
    std::map<MeshShape, GpuMesh> meshes;
    GlVertexArray emptyVao;
    GlVertexArray effectVao;
    GlBuffer effectVbo;
    RenderTarget sceneTarget;
    GlFramebuffer shadowFbo;
    GlTexture shadowMap;
    int shadowSize = 0;
    bool warnedTarget = false;
    bool software = false;  // Mesa's llvmpipe, softpipe or swrast
    TrailSet trails;
    // How far each car has rolled (metres, signed), for its wheels' spin.
    struct Rolling {
        double distance = 0;
        double lastTime = 0;
        // The engine frame of the last update; -1 marks an entry that has none yet, so its first
        // time step is taken as 0.
        long frame = -1;
    };
    std::unordered_map<const GameObject*, Rolling> rolling;
    std::vector<EffectVertex> effectVerts;
    // Every drawn renderer's materials, in the order of the frame's items.
    std::vector<const Material*> itemMaterials;
    std::vector<Particle> particles;
    std::vector<Ribbon> ribbons;
    // The generated meshes again, for merging, in full and coarser for far away.
    std::map<MeshShape, MeshData> meshData;
    std::map<MeshShape, MeshData> farMeshData;
    // Each renderer's last drawn model and the drawing it last moved in.
    struct Track {
        Mat4 model;
        long movedAt = -kStillFrames;
        long seenAt = 0;
        bool underBody = false;  // a rigidbody on it or above it: it may move at any time
        uint64_t materials = 0;  // its materials and their versions, hashed
        bool opaque = false;     // all of them, as of those versions
        uint64_t serial = 0;     // told apart from an earlier renderer at the same address
    };
    uint64_t trackSerial = 0;
    // Where each renderer nothing moves between steps was last placed, and by what: the
    // renderer, its chain of objects and each one's count of writes to its transform.
    struct Placed {
        uint64_t stamp = 0;
        MeshShape shape{};
        Vec3 size, center;
        Mat4 model;
        std::array<float, 9> normal{};
        Vec3 centre;
        float radius = 0;
        bool mirrored = false;
        long seenAt = 0;
    };
    std::unordered_map<const Renderer*, Placed> placed;
    long placing = 0;
    std::unordered_map<const Renderer*, Track> tracks;
    long drawing = 0;
    std::map<std::pair<int, int>, GpuBatch> batches;
    // This view's moving opaque renderers, merged afresh for every view (one call per look
    // instead of one per part: a car's wheels, the traffic).
    GpuBatch moving;
    // What the big still boxes hide from the view being drawn, and the indices of the pieces a
    // still batch draws for it.
    OcclusionGrid occlusion;
    std::vector<uint32_t> visibleIndices;
    GlTexture lightGrid;
    std::vector<uint8_t> lightGridCells;

    Impl() {
        if (const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
            std::string name(r);
            software = name.find("llvmpipe") != std::string::npos ||
                       name.find("softpipe") != std::string::npos ||
                       name.find("swrast") != std::string::npos;
            if (software) logInfo(cat("window: software renderer (", name, "): no multisampling"));
        }
        std::string skyFn = kSkyFunction;
        const std::string meshFs =
            std::string(kMeshFsHead) + skyFn + surfaceShadingGlsl() + kMeshFsBody;
        // A software rasteriser softens shadow edges with one filtered lookup instead of four.
        const std::string head =
            std::string("#version 330 core\n") + (software ? "#define ONE_SHADOW_TAP 1\n" : "");
        lit[kPlainLit] = std::make_unique<MeshProgram>("mesh", head + meshFs);
        lit[kWaterLit] = std::make_unique<MeshProgram>("water", head + "#define WATER 1\n" + meshFs);
        lit[kPatternLit] =
            std::make_unique<MeshProgram>("patterned", head + "#define PATTERN 1\n" + meshFs);
        lit[kFinishLit] =
            std::make_unique<MeshProgram>("finished", head + "#define FINISH 1\n" + meshFs);
        lit[kWindowLit] = std::make_unique<MeshProgram>(
            "windows", head + "#define PATTERN 1\n#define WINDOWS 1\n" + meshFs);
        for (size_t k = 0; k < skies.size(); ++k) {
            SkyProgram& sp = skies[k];
            sp.program = makeProgram(k == 0 ? "clouded sky" : "sky", skyVertexShader(),
                                     std::string(skyFragmentHead()) +
                                         (k == 0 ? "#define CLOUDS 1\n" : "") + skyFn +
                                         skyFragmentBody());
            auto s = [&](const char* n) { return glGetUniformLocation(sp.program.get(), n); };
            sp.u = {s("uInvViewProj"), s("uCamPos"),  s("uSkyTop"),    s("uSkyHorizon"),
                    s("uSkyGround"),   s("uSunDir"),  s("uSunColor"),  s("uSkyMap"),
                    s("uSkyParams"),   s("uCloudLit"), s("uCloudShade")};
        }
        post = makeProgram("post", kFullscreenVs, kPostFs);
        shadow = makeProgram("shadow", kShadowVs, kShadowFs);
        // The lit surfaces' own vertex stage, so the depths it writes are the ones they test.
        depthOnly = makeProgram("depth", kMeshVs, kShadowFs);
        depthModel = glGetUniformLocation(depthOnly.get(), "uModel");
        depthViewProj = glGetUniformLocation(depthOnly.get(), "uViewProj");
        effect = makeProgram("effect", kEffectVs, kEffectFs);
        surfaceTex = makeSurfaceTextures();
        skyTex = makeSkyTexture();
        postScene = glGetUniformLocation(post.get(), "uScene");
        postAberration = glGetUniformLocation(post.get(), "uAberration");
        shadowMvp = glGetUniformLocation(shadow.get(), "uLightMvp");
        effectViewProj = glGetUniformLocation(effect.get(), "uViewProj");

        for (size_t k = 0; k < enumNames(MeshShape{}).size(); ++k) {
            const auto shape = static_cast<MeshShape>(k);
            MeshData data = buildMesh(shape);
            GpuMesh g;
            g.vao = makeVertexArray();
            g.vbo = makeBuffer();
            g.ibo = makeBuffer();
            glBindVertexArray(g.vao.get());
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo.get());
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo.get());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            meshAttributes();
            g.parts = data.parts;
            meshes.emplace(shape, std::move(g));
            meshData.emplace(shape, std::move(data));
            farMeshData.emplace(shape, buildMesh(shape, MeshDetail::Far));
        }
        glBindVertexArray(0);
        lightGrid = makeTexture();
        glBindTexture(GL_TEXTURE_2D, lightGrid.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8UI, kLightGridSide, kLightGridSide, 0, GL_RED_INTEGER,
                     GL_UNSIGNED_BYTE, nullptr);
        sampleClamped(GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        emptyVao = makeVertexArray();
        effectVao = makeVertexArray();
        effectVbo = makeBuffer();
        glBindVertexArray(effectVao.get());
        glBindBuffer(GL_ARRAY_BUFFER, effectVbo.get());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                              reinterpret_cast<const void*>(offsetof(EffectVertex, color)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                              reinterpret_cast<const void*>(offsetof(EffectVertex, u)));
        glBindVertexArray(0);
    }

    // Merges ITEMS into the batch and uploads it; those FAR marks (if given) with their
    // shapes' far meshes.
    void buildBatch(GpuBatch& b, const std::vector<const DrawItem*>& items,
                    GLenum usage = GL_STATIC_DRAW, const std::vector<bool>* far = nullptr) {
        // A still batch keeps its pieces' ranges (and far meshes, and occluders) to draw only
        // what a view sees; the moving one is merged for the view already.
        const bool still = usage == GL_STATIC_DRAW;
        std::vector<BatchPiece> pieces;
        // Materials that draw alike (content makes many copies of the same colour) share a look.
        std::map<std::array<float, 9>, int> looks;
        auto lookOf = [&](const Material& m) {
            Color c = m.hasProperty("_Color") ? m.getColor("_Color") : Color::white();
            Color e = m.getColor("_EmissionColor");
            float gloss = m.hasProperty("_Glossiness")
                              ? std::clamp(m.getFloat("_Glossiness"), 0.0f, 1.0f)
                              : 0.3f;
            std::array<float, 9> v{c.r, c.g, c.b, c.a, e.r, e.g, e.b, gloss, m.getFloat("_Surface")};
            return looks.try_emplace(v, static_cast<int>(looks.size())).first->second;
        };
        for (size_t i = 0; i < items.size(); ++i) {
            const DrawItem* it = items[i];
            const MeshData& md = (far && (*far)[i] ? farMeshData : meshData).at(it->shape);
            for (size_t p = 0; p < md.parts.size(); ++p) {
                const Material* m = it->materials.empty()
                                        ? nullptr
                                        : it->materials[std::min(p, it->materials.size() - 1)];
                if (!m) continue;
                BatchPiece piece{&md,
                                 p,
                                 it->model,
                                 it->normal,
                                 it->mirrored,
                                 it->shape == MeshShape::Plane,
                                 it->castShadows,
                                 m,
                                 lookOf(*m),
                                 it->radius,
                                 it->centre};
                if (still) {
                    const MeshData& farMesh = farMeshData.at(it->shape);
                    if (farMesh.indices.size() < md.indices.size()) piece.farMesh = &farMesh;
                    piece.occluder = it->shape == MeshShape::Box;
                    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
                        piece.occluder =
                            piece.occluder &&
                            it->model.transformDirection(axis).length() >= kOccluderEdge;
                }
                pieces.push_back(piece);
            }
        }
        MergedBatch mb = mergePieces(pieces);
        if (still && !b.visibleVao) {
            b.visibleVao = makeVertexArray();
            b.visibleIbo = makeBuffer();
        }
        if (!b.vao) {
            b.vao = makeVertexArray();
            b.vbo = makeBuffer();
            b.ibo = makeBuffer();
            glBindVertexArray(b.vao.get());
            glBindBuffer(GL_ARRAY_BUFFER, b.vbo.get());
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo.get());
            meshAttributes();
        }
        glBindVertexArray(b.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo.get());
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mb.vertices.size() * sizeof(MeshVertex)),
                     mb.vertices.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mb.indices.size() * sizeof(uint32_t)),
                     mb.indices.data(), usage);
        glBindVertexArray(0);
        b.groups = std::move(mb.groups);
        b.shadowFirst = mb.shadowFirst;
        b.shadowCount = mb.shadowCount;
        b.lo = mb.lo;
        b.hi = mb.hi;
        if (still) {
            glBindVertexArray(b.visibleVao.get());
            glBindBuffer(GL_ARRAY_BUFFER, b.vbo.get());
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.visibleIbo.get());
            meshAttributes();
            glBindVertexArray(0);
            b.pieces = std::move(mb.pieces);
            b.indices = std::move(mb.indices);
            b.occluders = std::move(mb.occluders);
            b.detail.assign(b.pieces.size(), PieceDetail::Hidden);
        }
    }

    // Marks the items that stand still (not moving now, not for a second before, no
    // see-through material, not under a body) as merged, and keeps a batch for each square of
    // the ground they stand in; a square whose renderers changed is merged afresh.
    void mergeStill(std::vector<DrawItem>& items) {
        ++drawing;
        std::map<std::pair<int, int>, std::vector<const DrawItem*>> cells;
        for (DrawItem& it : items) {
            auto [at, added] = tracks.try_emplace(it.renderer);
            Track& t = at->second;
            // A material changed, like a move, takes the renderer out of its batch for a while:
            // its batch is merged by the materials' values, and a colour changing every frame
            // would merge it afresh every frame.
            uint64_t materials = 0;
            for (const Material* m : it.materials) {
                materials = mix(materials, reinterpret_cast<uintptr_t>(m));
                materials = mix(materials, m ? m->version() : 0);
            }
            if (materials != t.materials || added) {
                if (!added) t.movedAt = drawing;
                t.materials = materials;
                t.opaque = allOpaque(it);
            }
            if (added) {
                t.serial = ++trackSerial;
                t.model = it.model;
                for (const GameObject* g = &it.renderer->gameObject(); g && !t.underBody;
                     g = g->parent())
                    t.underBody = g->getComponent<Rigidbody>() != nullptr;
            } else if (std::memcmp(t.model.data(), it.model.data(), 16 * sizeof(float)) != 0) {
                t.model = it.model;
                t.movedAt = drawing;
            }
            t.seenAt = drawing;
            if (it.moving || t.underBody || drawing - t.movedAt < kStillFrames || !t.opaque)
                continue;
            it.merged = true;
            // What the batch is merged from: a renderer merged again after a move or a change
            // of materials comes back with a later time of its last change.
            it.signature =
                mix(mix(mix(mix(0, t.serial), static_cast<uint64_t>(t.movedAt)), t.materials),
                    static_cast<uint64_t>(it.shape) << 1 | (it.castShadows ? 1 : 0));
            cells[{static_cast<int>(std::floor(it.centre.x / kBatchCell)),
                   static_cast<int>(std::floor(it.centre.z / kBatchCell))}]
                .push_back(&it);
        }
        if (drawing % kStillFrames == 0)
            std::erase_if(tracks, [&](const auto& kv) { return kv.second.seenAt != drawing; });
        std::erase_if(batches, [&](const auto& kv) { return !cells.contains(kv.first); });
        for (const auto& [key, list] : cells) {
            uint64_t h = 0;
            for (const DrawItem* it : list) h = mix(h, it->signature);
            GpuBatch& b = batches[key];
            if (b.vao && b.signature == h) continue;
            buildBatch(b, list);
            b.signature = h;
        }
    }

    void ensureShadowMap(int size) {
        if (size == shadowSize && shadowMap) return;
        shadowSize = size;
        shadowMap = makeTexture();
        glBindTexture(GL_TEXTURE_2D, shadowMap.get());
        // No data is given; the type is one OpenGL ES (WebGL 2) also takes for this format.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        sampleClamped(GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        shadowFbo = makeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.get(),
                               0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here rather than inline because unique_ptr needs the complete Impl type to delete it.
SceneRenderer::~SceneRenderer() = default;

namespace {

// The view used when no camera is active: 7 units behind the current car and 3 above it, aimed 1
// unit above its position. Without a car it is a fixed point looking at the origin.
Pose defaultPose() {
    Pose p;
    if (CarController* car = CarController::current()) {
        Transform& t = car->transform();
        // Holds the car's forward direction, despite the name; it is subtracted below to get
        // behind the car. Its height is dropped so that a pitched car does not tip the view up or
        // down, and a car pointing almost straight up falls back to world forward.
        Vec3 back = t.forward();
        back.y = 0;
        back = back.sqrLength() > 1e-4f ? back.normalized() : Vec3::forward();
        p.position = t.position() - back * 7.0f + Vec3{0, 3, 0};
        p.rotation = Quat::lookRotation(t.position() + Vec3{0, 1, 0} - p.position);
    } else {
        p.position = {0, 8, -18};
        p.rotation = Quat::lookRotation(Vec3{0, 0, 0} - p.position);
    }
    return p;
}

// The car a wheel renderer belongs to: its nearest ancestor with a car controller or a body.
const GameObject* carOf(const GameObject& wheel, CarController*& controller, Rigidbody*& body) {
    // Starts at the parent, so components on the wheel's own object do not count. Both outputs
    // describe the object returned, and one of them may be null.
    for (const GameObject* g = wheel.parent(); g; g = g->parent()) {
        controller = g->getComponent<CarController>();
        body = g->getComponent<Rigidbody>();
        if (controller || body) return g;
    }
    return nullptr;
}

// Whether the car OBJECT belongs to is braking: its brake held while it rolls forwards, or
// its handbrake pulled (brake lights).
bool braking(const GameObject& object) {
    CarController* controller = nullptr;
    Rigidbody* body = nullptr;
    if (!carOf(object, controller, body) || !controller || !controller->vehicle()) return false;
    const car::Vehicle& v = *controller->vehicle();
    return v.input().handbrake || (v.input().brake > 0.05f && v.forwardSpeedKmh() > 1.0f);
}

}  // namespace

// A wheel's turn on top of its object's rotation: steered with the car's front wheels, rolled
// by the distance the car has covered (so it spins with the speed, backwards when reversing).
Quat SceneRenderer::wheelTurn(Impl& I, const Renderer& wheel, double now) {
    CarController* controller = nullptr;
    Rigidbody* body = nullptr;
    const GameObject* car = carOf(wheel.gameObject(), controller, body);
    if (!car) return {};
    Impl::Rolling& roll = I.rolling[car];
    if (roll.frame != car->engine().time().frameCount) {
        float speed = 0;  // m/s along the car's heading
        if (controller && controller->vehicle())
            speed = controller->vehicle()->forwardSpeedKmh() / 3.6f;
        else if (body)
            speed = dot(body->velocity(), car->transform().forward());
        double dt = roll.frame < 0 ? 0 : std::clamp(now - roll.lastTime, 0.0, 0.25);
        roll.distance += static_cast<double>(speed) * dt;
        roll.lastTime = now;
        roll.frame = car->engine().time().frameCount;
    }
    float radius =
        std::max(0.05f, wheel.size.y * 0.5f * std::fabs(wheel.transform().lossyScale().y));
    float spin = static_cast<float>(std::fmod(roll.distance / radius * kRad2Deg, 360.0));
    float steer = 0;
    if (controller && controller->vehicle()) {
        Vec3 local = car->transform().inverseTransformPoint(wheel.transform().position());
        if (local.z > 0) steer = controller->vehicle()->steerAngleDeg();
    }
    return Quat::euler(0, steer, 0) * Quat::euler(spin, 0, 0);
}

void SceneRenderer::render(Engine& engine, const RenderTarget& out) {
    Impl& I = *impl_;
    stats_ = {};
    const QualityLevel& q = engine.service<QualitySettings>().current();
    const RenderSettings& rs = engine.service<RenderSettings>();
    float scale = std::clamp(q.resolutionScale, 0.25f, 1.0f);
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.width()) * scale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(out.height()) * scale)));
    // Multisampling costs a software rasteriser several times the frame; it goes without.
    const int samples = I.software ? 0 : q.antiAliasing;
    const float aberration =
        q.effects ? PostProcessVolume::chromaticAberrationAmount(engine) : 0.0f;
    stats_.chromaticAberration = aberration;
    // At the window's size, without multisampling or an effect over it, the picture is drawn
    // straight into OUT: copying it there would cost a software rasteriser a wait for the
    // whole picture and a copy of every pixel on the main thread.
    const bool direct =
        w == out.width() && h == out.height() && samples < 2 && aberration <= 0 && out.hasDepth();
    if (!direct) {
        try {
            I.sceneTarget.resize(w, h, true, samples);
        } catch (const std::exception& e) {
            // No multisampling then, rather than no picture.
            if (!I.warnedTarget)
                logWarning(cat("window: ", e.what(), "; drawing without multisampling"));
            I.warnedTarget = true;
            I.sceneTarget.resize(w, h, true, 0);
        }
    }
    const RenderTarget& target = direct ? out : I.sceneTarget;

    // ---- What there is to draw --------------------------------------------------------
    std::vector<DrawItem> items;
    I.itemMaterials.clear();
    const double now = engine.time().time;
    std::unordered_map<const GameObject*, const LookMotion*> motions;
    for (LookMotion* m : engine.findObjectsOfType<LookMotion>())
        if (m->isActiveAndEnabled()) motions[&m->gameObject()] = m;
    // Moving bodies drawn between their last two physics steps: the correction from where
    // each is to where it is drawn, for it and everything under it.
    std::unordered_map<const GameObject*, Mat4> drawnAt;
    if (const FramePoses* fp = engine.findService<FramePoses>())
        for (const FramePoses::Drawn& d : fp->drawnPoses()) {
            const Transform& bt = d.object->transform();
            Mat4 now = Mat4::trs(bt.position(), bt.rotation(), {1, 1, 1});
            drawnAt[d.object] =
                Mat4::trs(d.pose.position, d.pose.rotation, {1, 1, 1}) * now.inverse();
        }
    // Everything under a look's motion or a body drawn between steps: only renderers among them
    // look for either up their chain of parents.
    std::unordered_set<const GameObject*> underMotion;
    auto markUnder = [&](const GameObject& g, auto& self) -> void {
        if (!underMotion.insert(&g).second) return;
        for (const auto& child : g.children()) self(*child, self);
    };
    for (const auto& [g, m] : motions) markUnder(*g, markUnder);
    for (const auto& [g, c] : drawnAt) markUnder(*g, markUnder);
    auto correctionOf = [&](const GameObject* g) -> const Mat4* {
        for (; g && !drawnAt.empty(); g = g->parent())
            if (auto it = drawnAt.find(g); it != drawnAt.end()) return &it->second;
        return nullptr;
    };
    // An item to draw, its renderer's materials listed after the items' before it.
    auto addItem = [&](DrawItem&& it) {
        it.firstMaterial = static_cast<uint32_t>(I.itemMaterials.size());
        for (size_t k = 0; k < it.renderer->materialCount(); ++k)
            I.itemMaterials.push_back(it.renderer->sharedMaterialAt(k));
        items.push_back(std::move(it));
    };
    ++I.placing;
    for (Renderer* r : engine.findObjectsOfType<Renderer>()) {
        if (!r->isVisible()) continue;
        Transform& t = r->transform();
        float glow = 1;
        bool moving = r->shape == MeshShape::Wheel;
        const bool mayMove = underMotion.contains(&r->gameObject());
        // A renderer that nothing turns or carries between steps is placed as last time while
        // neither it nor its chain of parents has been written to since.
        Impl::Placed* cached = nullptr;
        if (!mayMove && !moving) {
            uint64_t stamp = mix(0, (uint64_t{r->id().index} << 32) | r->id().generation);
            for (const Transform* x = &t; x; x = x->parent()) {
                const ObjectId g = x->gameObject().id();
                stamp = mix(mix(stamp, (uint64_t{g.index} << 32) | g.generation), x->version());
            }
            stamp |= 1;  // never the empty entry's
            cached = &I.placed[r];
            cached->seenAt = I.placing;
            if (cached->stamp == stamp && cached->shape == r->shape && cached->size == r->size &&
                cached->center == r->center) {
                DrawItem it{r->shape,
                            cached->model,
                            cached->normal,
                            cached->centre,
                            cached->radius,
                            cached->mirrored,
                            r->castShadows,
                            {},
                            0,
                            glow,
                            r,
                            moving};
                addItem(std::move(it));
                continue;
            }
            cached->stamp = stamp;
            cached->shape = r->shape;
            cached->size = r->size;
            cached->center = r->center;
        }
        Vec3 meshScale, offset;
        fitToRenderer(r->shape, r->size, r->center, meshScale, offset);
        Quat rot = t.rotation();
        if (r->shape == MeshShape::Wheel) rot = rot * wheelTurn(I, *r, now);
        const Vec3 lossy = t.lossyScale();
        Mat4 model = Mat4::trs(t.position(), rot, lossy) * Mat4::translation(offset) *
                     Mat4::scaling(meshScale);
        if (mayMove)
            for (const GameObject* g = &r->gameObject(); g; g = g->parent()) {
                auto it = motions.find(g);
                if (it == motions.end()) continue;
                moving = true;
                const LookMotion& m = *it->second;
                glow *= m.emissionAt(now);
                if (m.brakeGlow > 0 && braking(m.gameObject())) glow *= m.brakeGlow;
                float spin = m.spinAt(now), lift = m.liftAt(now);
                if (spin == 0 && lift == 0) continue;
                const Transform& mt = m.transform();
                Mat4 frame = Mat4::trs(mt.position(), mt.rotation(), mt.lossyScale());
                model = frame * Mat4::translation({0, lift, 0}) *
                        Mat4::rotation(Quat::euler(0, spin, 0)) * frame.inverse() * model;
            }
        if (const Mat4* c = mayMove ? correctionOf(&r->gameObject()) : nullptr) {
            model = *c * model;
            moving = true;
        }
        Vec3 half = sd::scale(r->size, lossy) * 0.5f;
        Vec3 centre = model.transformPoint({0, 0, 0});
        float radius = Vec3{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)}.length();
        DrawItem it{r->shape,       model,  model.normalMatrix(),
                    centre,         radius, model.determinant3() < 0,
                    r->castShadows, {},     0,
                    glow,           r,      moving};
        if (cached) {
            cached->model = it.model;
            cached->normal = it.normal;
            cached->centre = centre;
            cached->radius = radius;
            cached->mirrored = it.mirrored;
        }
        addItem(std::move(it));
    }
    for (DrawItem& it : items)
        it.materials =
            std::span(I.itemMaterials).subspan(it.firstMaterial, it.renderer->materialCount());
    if (I.placing % kStillFrames == 0)
        std::erase_if(I.placed, [&](const auto& kv) { return kv.second.seenAt != I.placing; });
    stats_.renderers = static_cast<int>(items.size());
    I.mergeStill(items);
    std::erase_if(I.rolling,
                  [&](const auto& kv) { return kv.second.frame < engine.time().frameCount - 2; });

    struct DirLight {
        Vec3 dir, color;
        bool shadows;
        float strength;
    };
    std::vector<DirLight> dirs;
    struct PointLight {
        Vec3 pos, color;
        float range;
        Vec3 spotDir;
        float spotCos;
    };
    std::vector<PointLight> points;
    for (Light* l : engine.findObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        Vec3 c = rgbScaled(l->color, l->intensity);
        if (l->lightType == LightType::Directional) {
            dirs.push_back({l->transform().forward().normalized(), c, l->shadows, c.x + c.y + c.z});
        } else {
            float cosHalf =
                l->lightType == LightType::Spot ? std::cos(l->spotAngle * 0.5f * kDeg2Rad) : -2.0f;
            points.push_back({l->transform().position(), c, std::max(l->range, 0.01f),
                              l->transform().forward(), cosHalf});
        }
    }
    // The shadow caster goes first; then the brightest.
    std::stable_sort(dirs.begin(), dirs.end(), [](const DirLight& a, const DirLight& b) {
        if (a.shadows != b.shadows) return a.shadows;
        return a.strength > b.strength;
    });
    if (dirs.size() > kMaxDirLights) dirs.resize(kMaxDirLights);

    std::vector<Pose> poses;
    for (Camera* c : Camera::allCameras(engine)) {
        if (!c->gameObject().activeInHierarchy()) continue;
        Transform& t = c->transform();
        Vec3 pos = t.position();
        Quat rot = t.rotation();
        // A camera that follows a body moves with it between steps too.
        if (auto* chase = c->getComponent<ChaseCamera>()) {
            const GameObject* followed = chase->target.get();
            if (!followed)
                if (CarController* car = CarController::current()) followed = &car->gameObject();
            if (auto it = drawnAt.find(followed); followed && it != drawnAt.end()) {
                pos = it->second.transformPoint(pos);
                Mat4 turned = it->second * Mat4::rotation(rot);
                Vec3 f = turned.transformDirection(Vec3::forward()),
                     u = turned.transformDirection(Vec3::up());
                rot = Quat::lookRotation(f, u);
            }
            // The landing shake moves the picture, never the camera.
            pos += shakeOffset_;
            if (shakeRoll_ != 0) rot = rot * Quat::euler(0, 0, shakeRoll_);
        }
        poses.push_back(
            {pos, rot, c->fieldOfView, c->nearClip, c->farClip, c->clearFlags, c->backgroundColor});
    }
    if (poses.empty()) poses.push_back(defaultPose());

    SkyLook sky = skyLookOf(rs);
    const Fog& fog = rs.fog();
    I.trails.update(engine);
    float aspect = static_cast<float>(w) / static_cast<float>(h);

    // ---- Shadows of the main directional light, for the last (topmost) camera ----------
    Mat4 shadowMat;
    bool shadowOn = false;
    const Pose& mainPose = poses.back();
    if (q.shadows && !dirs.empty() && dirs[0].shadows && q.shadowResolution > 0) {
        // A software rasteriser pays for every shadow texel and every caster in reach: there
        // the upper levels keep a 1024 shadow map and a reach of 70 units at most.
        const int side = I.software ? std::min(q.shadowResolution, 1024) : q.shadowResolution;
        I.ensureShadowMap(std::clamp(side, 256, 4096));
        float reach =
            std::max(I.software ? std::min(q.shadowDistance, 70.0f) : q.shadowDistance, 10.0f);
        float radius = reach * 0.5f;
        Vec3 center = mainPose.position + (mainPose.rotation * Vec3::forward()) * radius;
        Vec3 ldir = dirs[0].dir;
        Quat lrot =
            Quat::lookRotation(ldir, std::fabs(ldir.y) > 0.95f ? Vec3::forward() : Vec3::up());
        Mat4 lview = Mat4::view(center - ldir * (radius * 3), lrot);
        Mat4 lproj = Mat4::orthographic(-radius, radius, -radius, radius, 0.1f, radius * 6);
        Mat4 lvp = lproj * lview;
        glBindFramebuffer(GL_FRAMEBUFFER, I.shadowFbo.get());
        glViewport(0, 0, I.shadowSize, I.shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(I.shadow.get());
        for (const DrawItem& it : items) {
            if (it.merged || !it.castShadows || it.shape == MeshShape::Plane) continue;
            // Casters beyond the shadowed region (seen along the light) cannot shade it.
            Vec3 off = it.centre - center;
            Vec3 across = off - ldir * dot(off, ldir);
            if (across.length() > radius * 1.5f + it.radius) continue;
            const GpuMesh& gm = I.meshes.at(it.shape);
            glBindVertexArray(gm.vao.get());
            Mat4 mvp = lvp * it.model;
            glUniformMatrix4fv(I.shadowMvp, 1, GL_FALSE, mvp.data());
            const MeshPart& last = gm.parts.back();
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(last.firstIndex + last.indexCount),
                           GL_UNSIGNED_INT, nullptr);
            ++stats_.drawCalls;
        }
        glUniformMatrix4fv(I.shadowMvp, 1, GL_FALSE, lvp.data());
        for (const auto& [key, b] : I.batches) {
            if (b.shadowCount == 0) continue;
            Vec3 mid = (b.lo + b.hi) * 0.5f;
            Vec3 off = mid - center;
            Vec3 across = off - ldir * dot(off, ldir);
            if (across.length() > radius * 1.5f + (b.hi - b.lo).length() * 0.5f) continue;
            glBindVertexArray(b.vao.get());
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.shadowCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(b.shadowFirst) *
                                                         sizeof(uint32_t)));
            ++stats_.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        Mat4 bias = Mat4::translation({0.5f, 0.5f, 0.5f}) * Mat4::scaling({0.5f, 0.5f, 0.5f});
        shadowMat = bias * lvp;
        shadowOn = true;
        stats_.shadows = true;
    }

    // ---- The cameras, lowest depth first -------------------------------------------------
    target.bind();
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Pose& pose : poses) {
        float nearZ = std::max(pose.nearClip, 0.01f), farZ = std::max(pose.farClip, nearZ + 1);
        Mat4 view = Mat4::view(pose.position, pose.rotation);
        Mat4 proj = Mat4::perspective(std::clamp(pose.fov, 1.0f, 179.0f), aspect, nearZ, farZ);
        Mat4 vp = proj * view;
        Frustum frustum(vp);
        glDepthMask(GL_TRUE);
        if (pose.clear == CameraClear::SolidColor) {
            glClearColor(pose.background.r, pose.background.g, pose.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // The sky is drawn after the opaque surfaces, on the far plane, so only the pixels
        // nothing covers pay for it.
        auto drawSky = [&] {
            if (pose.clear != CameraClear::Skybox) return;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            // Clouds and stars where the sky has any and the level draws surface detail.
            const bool clouded = q.surfaceDetail && (sky.clouds > 0 || sky.night() > 0);
            const auto& su = I.skies[clouded ? 0 : 1].u;
            glUseProgram(I.skies[clouded ? 0 : 1].program.get());
            Mat4 inv = (proj * Mat4::view({0, 0, 0}, pose.rotation)).inverse();
            glUniformMatrix4fv(su.invViewProj, 1, GL_FALSE, inv.data());
            glUniform3f(su.camPos, 0, 0, 0);
            setVec3(su.skyTop, sky.top);
            setVec3(su.skyHorizon, sky.horizon);
            setVec3(su.skyGround, sky.ground);
            const Vec3 sunColor = dirs.empty() ? Vec3{} : dirs[0].color;
            setVec3(su.sunDir, dirs.empty() ? Vec3{} : dirs[0].dir * -1.0f);
            setVec3(su.sunColor, sunColor);
            const SkyLook::Clouds clouds = sky.cloudsUnder(sunColor);
            glUniform4f(su.skyParams, sky.timeOfDay, sky.clouds > 0 ? clouds.threshold : 2.0f,
                        static_cast<float>(std::fmod(now, 3600.0)), 0);
            setVec3(su.cloudLit, clouds.lit);
            setVec3(su.cloudShade, clouds.shade);
            glActiveTexture(GL_TEXTURE4);
            glBindTexture(GL_TEXTURE_2D, I.skyTex.get());
            glUniform1i(su.skyMap, 4);
            glActiveTexture(GL_TEXTURE0);
            glBindVertexArray(I.emptyVao.get());
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats_.drawCalls;
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
        };

        std::vector<PointLight> near = points;
        std::sort(near.begin(), near.end(), [&](const PointLight& a, const PointLight& b) {
            return distance(a.pos, pose.position) - a.range <
                   distance(b.pos, pose.position) - b.range;
        });
        if (near.size() > kMaxPointLights) near.resize(kMaxPointLights);
        // Which of them reach each cell of the ground round the camera.
        const float cellsPerUnit = 1.0f / kLightGridCell;
        const float gridX =
            (std::floor(pose.position.x * cellsPerUnit) - kLightGridSide / 2) * kLightGridCell;
        const float gridZ =
            (std::floor(pose.position.z * cellsPerUnit) - kLightGridSide / 2) * kLightGridCell;
        I.lightGridCells.assign(static_cast<size_t>(kLightGridSide * kLightGridSide), 0);
        for (size_t i = 0; i < near.size(); ++i) {
            const PointLight& l = near[i];
            auto cellOf = [&](float v, float corner) {
                return std::clamp(static_cast<int>(std::floor((v - corner) * cellsPerUnit)), 0,
                                  kLightGridSide - 1);
            };
            const int x0 = cellOf(l.pos.x - l.range, gridX), x1 = cellOf(l.pos.x + l.range, gridX);
            const int z0 = cellOf(l.pos.z - l.range, gridZ), z1 = cellOf(l.pos.z + l.range, gridZ);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    // The nearest point of the cell to the light, across the ground.
                    float cx = std::clamp(l.pos.x, gridX + static_cast<float>(x) * kLightGridCell,
                                          gridX + static_cast<float>(x + 1) * kLightGridCell);
                    float cz = std::clamp(l.pos.z, gridZ + static_cast<float>(z) * kLightGridCell,
                                          gridZ + static_cast<float>(z + 1) * kLightGridCell);
                    float dx = cx - l.pos.x, dz = cz - l.pos.z;
                    if (dx * dx + dz * dz <= l.range * l.range)
                        I.lightGridCells[static_cast<size_t>(z * kLightGridSide + x)] |=
                            static_cast<uint8_t>(1u << i);
                }
        }
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, I.lightGrid.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kLightGridSide, kLightGridSide, GL_RED_INTEGER,
                        GL_UNSIGNED_BYTE, I.lightGridCells.data());
        glActiveTexture(GL_TEXTURE0);
        // Lights and frame-wide values, for both lit programs.
        for (const auto& program : I.lit) {
            const auto& mu = program->u;
            glUseProgram(program->program.get());
            glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, vp.data());
            glUniformMatrix4fv(mu.shadowMat, 1, GL_FALSE, shadowMat.data());
            setVec3(mu.ambient, rgb(rs.ambientLight()));
            setVec3(mu.camPos, pose.position);
            setVec3(mu.skyTop, sky.top);
            setVec3(mu.skyHorizon, sky.horizon);
            setVec3(mu.skyGround, sky.ground);
            glUniform1f(mu.reflect, rs.reflectionIntensity());
            glUniform4f(mu.fog, fog.color.r, fog.color.g, fog.color.b,
                        fog.enabled ? std::max(fog.density, 0.0f) : 0.0f);
            glUniform1i(mu.dirCount, static_cast<GLint>(dirs.size()));
            for (size_t i = 0; i < dirs.size(); ++i) {
                glUniform3f(mu.dirDir + static_cast<GLint>(i), dirs[i].dir.x, dirs[i].dir.y,
                            dirs[i].dir.z);
                glUniform3f(mu.dirColor + static_cast<GLint>(i), dirs[i].color.x, dirs[i].color.y,
                            dirs[i].color.z);
            }
            glUniform1i(mu.pointCount, static_cast<GLint>(near.size()));
            for (size_t i = 0; i < near.size(); ++i) {
                GLint k = static_cast<GLint>(i);
                glUniform4f(mu.pointPos + k, near[i].pos.x, near[i].pos.y, near[i].pos.z,
                            near[i].range);
                glUniform3f(mu.pointColor + k, near[i].color.x, near[i].color.y, near[i].color.z);
                glUniform4f(mu.pointSpot + k, near[i].spotDir.x, near[i].spotDir.y,
                            near[i].spotDir.z, near[i].spotCos);
            }
            glUniform1i(mu.shadowOn, shadowOn && &pose == &mainPose ? 1 : 0);
            glUniform1f(mu.shadowTexel,
                        I.shadowSize > 0 ? 1.0f / static_cast<float>(I.shadowSize) : 0.0f);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowOn ? I.shadowMap.get() : 0);
            glUniform1i(mu.shadowMap, 1);
            glUniform1i(mu.lightGrid, 2);
            glUniform4f(mu.lightGridArea, gridX, gridZ, cellsPerUnit,
                        static_cast<float>(kLightGridSide));
            glActiveTexture(GL_TEXTURE3);
            glUniform1i(mu.surfaceTex, 3);
            glActiveTexture(GL_TEXTURE0);
            glUniform1f(mu.time, static_cast<float>(std::fmod(now, 3600.0)));
            glUniform4f(mu.skyParams, sky.timeOfDay, sky.clouds,
                        static_cast<float>(std::fmod(now, 3600.0)), 0);
            setVec3(mu.hemiSky, sky.hemiSky);
            setVec3(mu.hemiGround, sky.hemiGround);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);

        // Opaque parts first, near to far (hidden pixels then fail the depth test before they
        // are shaded), then water, then the see-through ones far to near. Props further than
        // the level lets them be, and anything smaller on screen than its detail, are left out.
        struct PartDraw {
            const DrawItem* item;  // null for a merged batch's range
            size_t part;
            const Material* mat;
            float depth;
            const GpuBatch* batch = nullptr;
            const BatchGroup* group = nullptr;
            GLuint vao = 0;  // a batch's, with the range of it to draw
            uint32_t first = 0, count = 0;
        };
        const float pixelsPerUnit = static_cast<float>(h) * 0.5f /
                                    std::tan(std::clamp(pose.fov, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
        const float detail = std::max(q.detailPixels, 0.01f);
        const float farMeshPixels = kFarMeshPixels * scale;
        auto tooFar = [&](float nearest, float radius) {
            const int kind = sizeClassOf(radius);
            if (q.propDistance > 0 && kind < 2 &&
                nearest > q.propDistance * static_cast<float>(kind + 1))
                return true;
            return radius * pixelsPerUnit < detail * std::max(nearest, nearZ);
        };
        // The nearest big still boxes in view make the occlusion grid for this view.
        I.occlusion.begin(vp, aspect);
        {
            std::vector<std::pair<float, const std::array<Vec3, 8>*>> near;
            for (const auto& [key, b] : I.batches)
                for (const auto& box : b.occluders) {
                    Vec3 lo = box[0], hi = box[0];
                    for (Vec3 c : box) {
                        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
                        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
                    }
                    if (frustum.sees((lo + hi) * 0.5f, (hi - lo).length() * 0.5f))
                        near.push_back({distanceToBox(pose.position, lo, hi), &box});
                }
            const size_t kept = std::min(near.size(), kMaxOccluders);
            std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(kept),
                              near.end(),
                              [](const auto& a, const auto& b) { return a.first < b.first; });
            for (size_t i = 0; i < kept; ++i) I.occlusion.addBox(*near[i].second);
            stats_.occluders = I.occlusion.boxesAdded();
        }
        std::vector<PartDraw> opaque, water, clear;
        std::vector<const DrawItem*> movingOpaque;
        std::vector<bool> movingFar;
        for (const DrawItem& it : items) {
            if (it.merged) continue;
            const GpuMesh& gm = I.meshes.at(it.shape);
            float d = distance(it.centre, pose.position);
            if (tooFar(d - it.radius, it.radius) || !frustum.sees(it.centre, it.radius) ||
                I.occlusion.hidesSphere(it.centre, it.radius))
                continue;
            if (it.glow == 1 && allOpaque(it)) {
                movingOpaque.push_back(&it);
                movingFar.push_back(it.radius * pixelsPerUnit <
                                    farMeshPixels * std::max(d - it.radius, nearZ));
                continue;
            }
            for (size_t p = 0; p < gm.parts.size(); ++p) {
                const Material* m = it.materials.empty()
                                        ? nullptr
                                        : it.materials[std::min(p, it.materials.size() - 1)];
                if (!m) continue;
                Color col = m->hasProperty("_Color") ? m->getColor("_Color") : Color::white();
                (isWater(*m) ? water : col.a < 0.995f ? clear : opaque).push_back({&it, p, m, d});
            }
        }
        I.moving.groups.clear();
        if (!movingOpaque.empty()) I.buildBatch(I.moving, movingOpaque, GL_STREAM_DRAW, &movingFar);
        for (const BatchGroup& g : I.moving.groups)
            opaque.push_back({nullptr, 0, g.material, distanceToBox(pose.position, g.lo, g.hi),
                              &I.moving, &g, I.moving.vao.get(), g.firstIndex, g.indexCount});
        // Each still batch's groups in view, with only their pieces in view and not hidden,
        // each in full or far detail, gathered into the batch's own index buffer.
        for (auto& [key, b] : I.batches) {
            I.visibleIndices.clear();
            const size_t firstDraw = opaque.size();
            for (const BatchGroup& g : b.groups) {
                float nearest = distanceToBox(pose.position, g.lo, g.hi);
                Vec3 mid = (g.lo + g.hi) * 0.5f;
                if (tooFar(nearest, g.largestRadius) ||
                    !frustum.sees(mid, (g.hi - g.lo).length() * 0.5f) ||
                    I.occlusion.hides(g.lo, g.hi))
                    continue;
                for (uint32_t i = g.firstPiece; i < g.firstPiece + g.pieceCount; ++i) {
                    const PieceRange& r = b.pieces[i];
                    const float d = distance(r.centre, pose.position) - r.radius;
                    PieceDetail& pdetail = b.detail[i];
                    if (tooFar(d, r.radius) || !frustum.sees(r.centre, r.radius) ||
                        (r.radius < kMiddlePieceRadius &&
                         I.occlusion.hidesSphere(r.centre, r.radius)))
                        pdetail = PieceDetail::Hidden;
                    else if (r.radius * pixelsPerUnit < farMeshPixels * std::max(d, nearZ))
                        pdetail = PieceDetail::Far;
                    else
                        pdetail = PieceDetail::Full;
                }
                const uint32_t first = static_cast<uint32_t>(I.visibleIndices.size());
                const size_t count =
                    appendPieces(g, b.pieces, b.detail, b.indices, I.visibleIndices);
                if (count > 0)
                    opaque.push_back({nullptr, 0, g.material, nearest, &b, &g, b.visibleVao.get(),
                                      first, static_cast<uint32_t>(count)});
            }
            if (opaque.size() == firstDraw) continue;
            glBindVertexArray(b.visibleVao.get());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(I.visibleIndices.size() * sizeof(uint32_t)),
                         I.visibleIndices.data(), GL_STREAM_DRAW);
        }
        glBindVertexArray(0);
        std::sort(opaque.begin(), opaque.end(),
                  [](const PartDraw& a, const PartDraw& b) { return a.depth < b.depth; });
        std::sort(clear.begin(), clear.end(),
                  [](const PartDraw& a, const PartDraw& b) { return a.depth > b.depth; });

        const Mat4 identity;
        const std::array<float, 9> unturned{1, 0, 0, 0, 1, 0, 0, 0, 1};
        // A batch's range, on its bound vertex array.
        auto drawRange = [&](const PartDraw& pd) {
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(pd.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<uintptr_t>(pd.first) * sizeof(uint32_t)));
            ++stats_.drawCalls;
            stats_.triangles += static_cast<int>(pd.count / 3);
        };
        auto drawGroup = [&](const PartDraw& pd, MeshShape& bound, const MeshProgram& program) {
            const auto& mu = program.u;
            const BatchGroup& g = *pd.group;
            glBindVertexArray(pd.vao);
            bound = static_cast<MeshShape>(-1);
            glFrontFace(GL_CW);
            if (g.twoSided) glDisable(GL_CULL_FACE);
            Vec3 mid = (g.lo + g.hi) * 0.5f;
            float r = (g.hi - g.lo).length() * 0.5f;
            int mask = 0;
            for (size_t i = 0; i < near.size(); ++i)
                if (distance(near[i].pos, mid) < near[i].range + r) mask |= 1 << i;
            glUniform1i(mu.pointMask, mask);
            glUniformMatrix4fv(mu.model, 1, GL_FALSE, identity.data());
            glUniformMatrix3fv(mu.normalMat, 1, GL_FALSE, unturned.data());
            glUniform1i(mu.bakedAo, 1);
            Color col = pd.mat->hasProperty("_Color") ? pd.mat->getColor("_Color") : Color::white();
            Color em = pd.mat->getColor("_EmissionColor");
            glUniform4f(mu.color, col.r, col.g, col.b, col.a);
            glUniform3f(mu.emission, em.r, em.g, em.b);
            glUniform1f(mu.gloss, pd.mat->hasProperty("_Glossiness")
                                      ? std::clamp(pd.mat->getFloat("_Glossiness"), 0.0f, 1.0f)
                                      : 0.3f);
            setSurface(program, *pd.mat, I.surfaceTex);
            drawRange(pd);
            if (g.twoSided) glEnable(GL_CULL_FACE);
        };
        auto drawPart = [&](const PartDraw& pd, MeshShape& bound, const MeshProgram& program) {
            if (pd.batch) {
                drawGroup(pd, bound, program);
                return;
            }
            const auto& mu = program.u;
            const DrawItem& it = *pd.item;
            const GpuMesh& gm = I.meshes.at(it.shape);
            if (bound != it.shape) {
                glBindVertexArray(gm.vao.get());
                bound = it.shape;
            }
            // The view mirrors z (a left-handed world in OpenGL's right-handed eye space), so faces
            // wound outward by the right-hand rule show clockwise; a mirrored object flips that.
            glFrontFace(it.mirrored ? GL_CCW : GL_CW);
            // Only the point lights that reach this object are evaluated for its pixels.
            int mask = 0;
            for (size_t i = 0; i < near.size(); ++i)
                if (distance(near[i].pos, it.centre) < near[i].range + it.radius) mask |= 1 << i;
            glUniform1i(mu.pointMask, mask);
            glUniformMatrix4fv(mu.model, 1, GL_FALSE, it.model.data());
            glUniformMatrix3fv(mu.normalMat, 1, GL_FALSE, it.normal.data());
            glUniform1i(mu.bakedAo, 0);
            Color col = pd.mat->hasProperty("_Color") ? pd.mat->getColor("_Color") : Color::white();
            Color em = pd.mat->getColor("_EmissionColor");
            glUniform4f(mu.color, col.r, col.g, col.b, col.a);
            glUniform3f(mu.emission, em.r * it.glow, em.g * it.glow, em.b * it.glow);
            glUniform1f(mu.gloss, pd.mat->hasProperty("_Glossiness")
                                      ? std::clamp(pd.mat->getFloat("_Glossiness"), 0.0f, 1.0f)
                                      : 0.3f);
            setSurface(program, *pd.mat, I.surfaceTex);
            const MeshPart& part = gm.parts[pd.part];
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(part.firstIndex) *
                                                         sizeof(uint32_t)));
            ++stats_.drawCalls;
            stats_.triangles += static_cast<int>(part.indexCount / 3);
        };
        MeshShape bound = static_cast<MeshShape>(-1);
        glDisable(GL_BLEND);
        // The large still surfaces (buildings, roads, the ground) lay down their depth first, so
        // what they hide (the ground under a road, the street behind a block) is never shaded;
        // small things hide too little to be worth a second pass.
        glUseProgram(I.depthOnly.get());
        glUniformMatrix4fv(I.depthViewProj, 1, GL_FALSE, vp.data());
        glUniformMatrix4fv(I.depthModel, 1, GL_FALSE, identity.data());
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glFrontFace(GL_CW);
        for (const PartDraw& pd : opaque) {
            if (!pd.batch || pd.batch == &I.moving || pd.group->sizeClass < 2) continue;
            const BatchGroup& g = *pd.group;
            glBindVertexArray(pd.vao);
            if (g.twoSided) glDisable(GL_CULL_FACE);
            drawRange(pd);
            if (g.twoSided) glEnable(GL_CULL_FACE);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Each part with the lit program its material needs.
        const MeshProgram* inUse = nullptr;
        auto programFor = [&](const Material& m) -> const MeshProgram& {
            const MeshProgram& p = *I.lit[q.surfaceDetail ? litProgramOf(m) : kPlainLit];
            if (&p != inUse) glUseProgram(p.program.get());
            inUse = &p;
            return p;
        };
        // Planes are seen from both sides (a flat quad has no back to hide).
        for (const PartDraw& pd : opaque) {
            const bool plane = pd.item && pd.item->shape == MeshShape::Plane;
            if (plane) glDisable(GL_CULL_FACE);
            drawPart(pd, bound, programFor(*pd.mat));
            if (plane) glEnable(GL_CULL_FACE);
        }
        drawSky();
        bound = static_cast<MeshShape>(-1);
        glUseProgram(I.lit[kPlainLit]->program.get());
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (!water.empty()) {
            glUseProgram(I.lit[kWaterLit]->program.get());
            glDisable(GL_CULL_FACE);
            for (const PartDraw& pd : water) drawPart(pd, bound, *I.lit[kWaterLit]);
            glEnable(GL_CULL_FACE);
            glUseProgram(I.lit[kPlainLit]->program.get());
        }
        glDepthMask(GL_FALSE);
        inUse = nullptr;
        for (const PartDraw& pd : clear) drawPart(pd, bound, programFor(*pd.mat));
        glFrontFace(GL_CCW);

        // ---- Trails and particles --------------------------------------------------------
        I.effectVerts.clear();
        for (TrailRenderer* tr : engine.findObjectsOfType<TrailRenderer>()) {
            const TrailHistory* hist = I.trails.find(*tr);
            if (!hist || hist->points().size() < 2) continue;
            const auto& pts = hist->points();
            float life = std::max(tr->time, 0.01f);
            auto side = [&](size_t i) {
                Vec3 a = pts[i > 0 ? i - 1 : i].position,
                     b = pts[i + 1 < pts.size() ? i + 1 : i].position;
                Vec3 s = cross(b - a, pose.position - pts[i].position).normalized();
                return s * (tr->width * 0.5f);
            };
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                float a0 = 1 - static_cast<float>((now - pts[i].time) / life);
                float a1 = 1 - static_cast<float>((now - pts[i + 1].time) / life);
                Color c0 = tr->color, c1 = tr->color;
                c0.a *= std::clamp(a0, 0.0f, 1.0f);
                c1.a *= std::clamp(a1, 0.0f, 1.0f);
                Vec3 s0 = side(i), s1 = side(i + 1);
                Vec3 p0 = pts[i].position, p1 = pts[i + 1].position;
                EffectVertex q0{p0 - s0, c0, -1, 0}, q1{p0 + s0, c0, -1, 0}, q2{p1 + s1, c1, -1, 0},
                    q3{p1 - s1, c1, -1, 0};
                I.effectVerts.insert(I.effectVerts.end(), {q0, q1, q2, q0, q2, q3});
            }
        }
        // Skid marks, speed lines and confetti: flat strips on the trails' path.
        I.ribbons.clear();
        if (skidMarks_) skidMarks_->append(I.ribbons);
        if (carEffects_) carEffects_->append(I.ribbons);
        for (const Ribbon& rb : I.ribbons) {
            const Vec3 along = rb.to - rb.from;
            Vec3 facing = rb.normal.sqrLength() > 0 ? rb.normal : pose.position - rb.from;
            const Vec3 s = cross(along, facing).normalized() * (rb.width * 0.5f);
            Color tail = rb.color;
            tail.a *= rb.tailAlpha;
            EffectVertex q0{rb.from - s, rb.color, -1, 0}, q1{rb.from + s, rb.color, -1, 0},
                q2{rb.to + s, tail, -1, 0}, q3{rb.to - s, tail, -1, 0};
            I.effectVerts.insert(I.effectVerts.end(), {q0, q1, q2, q0, q2, q3});
        }
        // Where no shadow map is drawn, each car still stands on a soft shadow of its own.
        if (!shadowOn || &pose != &mainPose)
            for (const GroundShadow& gs : carGroundShadows(engine, pose.position)) {
                const Color c{0, 0, 0, gs.darkness};
                const auto& k = gs.corners;
                EffectVertex a{k[0], c, 0, 0}, b{k[1], c, 1, 0}, e{k[2], c, 1, 1}, d{k[3], c, 0, 1};
                I.effectVerts.insert(I.effectVerts.end(), {a, b, e, a, e, d});
            }
        I.particles.clear();
        for (ParticleSystem* ps : engine.findObjectsOfType<ParticleSystem>())
            burstParticles(*ps, now, I.particles);
        if (carEffects_) carEffects_->append(I.particles);
        if (coinSparkles_ && &pose == &mainPose)
            coinSparkles(engine, pose.position, now, 60.0f, 40, I.particles);
        stats_.particles = static_cast<int>(I.particles.size());
        Vec3 camRight = pose.rotation * Vec3::right(), camUp = pose.rotation * Vec3::up();
        for (const Particle& p : I.particles) {
            Vec3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
            EffectVertex a{p.position - r - u, p.color, 0, 0}, b{p.position + r - u, p.color, 1, 0},
                c{p.position + r + u, p.color, 1, 1}, d{p.position - r + u, p.color, 0, 1};
            I.effectVerts.insert(I.effectVerts.end(), {a, b, c, a, c, d});
        }
        if (!I.effectVerts.empty()) {
            glDisable(GL_CULL_FACE);
            glUseProgram(I.effect.get());
            glUniformMatrix4fv(I.effectViewProj, 1, GL_FALSE, vp.data());
            glBindVertexArray(I.effectVao.get());
            glBindBuffer(GL_ARRAY_BUFFER, I.effectVbo.get());
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(I.effectVerts.size() * sizeof(EffectVertex)),
                         I.effectVerts.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(I.effectVerts.size()));
            ++stats_.drawCalls;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    if (direct) return;
    I.sceneTarget.resolve();

    // ---- Post effect and scaling to the window ---------------------------------------------
    out.bind();
    if (aberration <= 0) {
        // Nothing to shift: a plain copy (scaled) costs a software rasteriser far less.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, I.sceneTarget.readFramebuffer());
        glBlitFramebuffer(0, 0, w, h, 0, 0, out.width(), out.height(), GL_COLOR_BUFFER_BIT,
                          w == out.width() && h == out.height() ? GL_NEAREST : GL_LINEAR);
        out.bind();
        ++stats_.drawCalls;
        return;
    }
    glUseProgram(I.post.get());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, I.sceneTarget.texture());
    glUniform1i(I.postScene, 0);
    glUniform1f(I.postAberration, aberration);
    glBindVertexArray(I.emptyVao.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindVertexArray(0);
}

}  // namespace sd::gfx
