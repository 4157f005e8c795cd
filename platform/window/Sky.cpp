#include "platform/window/Sky.h"

#include <algorithm>
#include <cmath>

namespace sd::gfx {

namespace {

Vec3 scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s}; }

float luminance(Vec3 c) { return c.x * 0.3f + c.y * 0.59f + c.z * 0.11f; }

// A faint touch of C's hue at a brightness of one: a tint that colours the light without
// dimming it (the ambient colour itself sets how bright the sky light is).
Vec3 tintOf(Vec3 c) {
    Vec3 hue = c * (1.0f / std::max(luminance(c), 1e-3f));
    hue = {std::min(hue.x, 2.0f), std::min(hue.y, 2.0f), std::min(hue.z, 2.0f)};
    Vec3 t = lerp(Vec3{1, 1, 1}, hue, 0.12f);
    return t * (1.0f / std::max(luminance(t), 1e-3f));
}

}  // namespace

SkyLook::Clouds SkyLook::cloudsUnder(Vec3 sun) const {
    const float dusk = std::clamp(1.0f - std::fabs(timeOfDay - 1.0f), 0.0f, 1.0f);
    const float dark = night();
    // Warm at sunset, dim under a dark sky (indoors, at night).
    Vec3 lit = lerp(Vec3{1, 1, 1}, sun * 0.9f + horizon * 0.3f, dusk * 0.8f);
    lit = lerp(lit, horizon * 1.6f + Vec3{0.04f, 0.04f, 0.04f}, dark);
    lit = lit * std::clamp(luminance(top) * 2.5f, 0.15f, 1.0f);
    const Vec3 shade = lerp(horizon * 0.85f, top, 0.25f) * (1.0f - 0.5f * dark);
    // The map's density is about 0.5 on average: full cover from 0.3, none above 0.75.
    return {lit, shade, 0.75f - clouds * 0.45f};
}

float SkyLook::night() const { return std::clamp(timeOfDay - 1.0f, 0.0f, 1.0f); }

SkyLook skyLookOf(const RenderSettings& rs) {
    SkyLook s;
    s.top = {0.36f, 0.56f, 0.86f};
    s.horizon = {0.72f, 0.80f, 0.90f};
    s.ground = {0.36f, 0.34f, 0.32f};
    s.clouds = 0;
    if (MaterialPtr m = rs.skybox()) {
        float exposure = m->hasProperty("_Exposure") ? m->getFloat("_Exposure") : 1.0f;
        if (m->hasProperty("_SkyTint") || m->hasProperty("_GroundColor")) {
            if (m->hasProperty("_SkyTint")) s.top = scaled(m->getColor("_SkyTint"), exposure);
            if (m->hasProperty("_GroundColor"))
                s.ground = scaled(m->getColor("_GroundColor"), exposure);
            // The horizon is the haze between the two, lighter than both, unless it is given.
            if (m->hasProperty("_HorizonColor")) {
                s.horizon = scaled(m->getColor("_HorizonColor"), exposure);
            } else {
                Vec3 mid = (s.top + s.ground) * 0.5f;
                s.horizon = lerp(mid, Vec3{1, 1, 1} * exposure, 0.35f);
            }
        } else if (m->hasProperty("_Color")) {
            Vec3 c = scaled(m->getColor("_Color"), exposure);
            s.top = s.horizon = s.ground = c;
        }
        if (m->hasProperty("_TimeOfDay"))
            s.timeOfDay = std::clamp(m->getFloat("_TimeOfDay"), 0.0f, 2.0f);
        if (m->hasProperty("_Clouds")) s.clouds = std::clamp(m->getFloat("_Clouds"), 0.0f, 1.0f);
    }
    s.hemiSky = tintOf(s.top) * 1.1f;
    s.hemiGround = tintOf(s.ground) * 0.55f;
    return s;
}

const char* skyVertexShader() {
    // The ray is interpolated before it is normalised: linear across the screen, so the
    // pixels need no matrix of their own.
    return R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz - uCamPos * far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

const char* skyFragmentHead() {
    return R"(#version 330 core
in vec3 vRay;
out vec4 fragColor;
)";
}

const char* skyFragmentBody() {
    return R"(
uniform sampler2D uSkyMap;
uniform vec4 uSkyParams;  // time of day, the cloud map's density where clouds begin, seconds
uniform vec3 uCloudLit;
uniform vec3 uCloudShade;
void main() {
    vec3 d = normalize(vRay);
    vec3 c = skyWithSun(d);
#ifdef CLOUDS
    if (d.y > 0.0) {
        // The cloud layer is a plane high above: far clouds crowd towards the horizon.
        vec2 q = d.xz / (d.y + 0.08);
        vec2 drift = vec2(uSkyParams.z * 0.004, uSkyParams.z * 0.0015);
        vec4 m = texture(uSkyMap, q * 0.11 + drift);
        // Stars behind the clouds, fading out towards the haze of the horizon.
        if (uSkyParams.x > 1.0) {
            float stars = texture(uSkyMap, d.xz / (d.y + 0.6) * 0.9).g;
            c += vec3(0.9, 0.92, 1.0) * (stars * (uSkyParams.x - 1.0) * 1.6 * smoothstep(0.05, 0.35, d.y));
        }
        // The cover sets how much of the map's density is cloud; the clouds thin out at the
        // horizon.
        float density = clamp((m.r - uSkyParams.y) * 5.0, 0.0, 1.0) * clamp(d.y * 8.0, 0.0, 1.0);
        // Lit from the sun's side, darker in their thick middles.
        float toSun = max(dot(d, uSunDir), 0.0);
        vec3 cloud = mix(uCloudLit, uCloudShade, clamp((m.r - 0.55) * 1.8, 0.0, 0.8));
        cloud += uSunColor * (toSun * toSun * toSun * 0.25);
        c = mix(c, cloud, density * 0.85);
    }
#endif
    fragColor = vec4(c, 1.0);
}
)";
}

}  // namespace sd::gfx
