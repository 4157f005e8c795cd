#include "platform/window/Sky.h"

#include <algorithm>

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
        if (m->hasProperty("_TimeOfDay")) s.timeOfDay = std::clamp(m->getFloat("_TimeOfDay"), 0.0f, 2.0f);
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
uniform vec4 uSkyParams;  // time of day, cloud cover, seconds
void main() {
    vec3 d = normalize(vRay);
    vec3 c = skyWithSun(d);
#ifdef NO_CLOUDS
    if (false) {
#else
    if (d.y > 0.0 && (uSkyParams.y > 0.0 || uSkyParams.x > 1.0)) {
#endif
        // The cloud layer is a plane high above: far clouds crowd towards the horizon.
        vec2 q = d.xz / (d.y + 0.08);
        vec2 drift = vec2(uSkyParams.z * 0.004, uSkyParams.z * 0.0015);
        vec4 m = texture(uSkyMap, q * 0.11 + drift);
        float night = clamp(uSkyParams.x - 1.0, 0.0, 1.0);
        float sunset = clamp(1.0 - abs(uSkyParams.x - 1.0), 0.0, 1.0);
        // Stars behind the clouds, fading out towards the haze of the horizon.
        if (night > 0.0) {
            float stars = texture(uSkyMap, d.xz / (d.y + 0.6) * 0.9).g;
            c += vec3(0.9, 0.92, 1.0) * stars * 1.6 * night * smoothstep(0.05, 0.35, d.y);
        }
        float cover = uSkyParams.y;
        float density = smoothstep(0.74 - cover * 0.45, 0.94 - cover * 0.45, m.r);
        density *= smoothstep(0.0, 0.12, d.y);
        // Lit from the sun's side, darker in their thick middles; warm at sunset, dim at night.
        float toSun = max(dot(d, uSunDir), 0.0);
        vec3 lit = mix(vec3(1.0), uSunColor * 0.9 + uSkyHorizon * 0.3, sunset * 0.8);
        lit = mix(lit, uSkyHorizon * 1.6 + vec3(0.04), night);
        // Under a dark sky (indoors, dusk) the clouds are dim too.
        lit *= clamp(dot(uSkyTop, vec3(0.3, 0.59, 0.11)) * 2.5, 0.15, 1.0);
        vec3 shade = mix(uSkyHorizon * 0.85, uSkyTop, 0.25) * mix(1.0, 0.5, night);
        vec3 cloud = mix(lit, shade, smoothstep(0.55, 1.0, m.r) * 0.8);
        cloud += uSunColor * toSun * toSun * toSun * 0.25;
        c = mix(c, cloud, density * 0.85);
    }
    fragColor = vec4(c, 1.0);
}
)";
}

}  // namespace sd::gfx
