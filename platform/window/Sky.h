#pragma once
// The sky dome and the light it sheds: the colours and time of day a scene's skybox material
// asks for, the dome's fragment stage (the gradient with the sun from the shared sky function,
// drifting clouds lit by the sun, stars at night) and the hemisphere light the lit surfaces
// take from it.
#include "platform/core/Math.h"
#include "platform/look/RenderSettings.h"

namespace sd::gfx {

struct SkyLook {
    Vec3 top, horizon, ground;
    float timeOfDay = 0;  // 0 day, 1 sunset, 2 night
    float clouds = 0;     // cover, 0..1
    // The sky light's factors of the ambient colour for a surface facing straight up and
    // straight down: tinted by the sky overhead and by the ground.
    Vec3 hemiSky, hemiGround;
    // How far the scene is into the night, 0..1: stars show, windows light.
    float night() const;
    // The clouds' colours in the sun of colour SUN, and the density of the sky's map from which
    // the cover makes clouds.
    struct Clouds {
        Vec3 lit, shade;
        float threshold;
    };
    Clouds cloudsUnder(Vec3 sun) const;
};

// The skybox material's "_SkyTint", "_HorizonColor", "_GroundColor", "_Exposure",
// "_TimeOfDay" and "_Clouds"; a plain "_Color" sky; a default day sky without a skybox.
SkyLook skyLookOf(const RenderSettings& rs);

// The dome: a triangle over the whole view on the far plane, handing each pixel its ray
// (uInvViewProj, uCamPos); the fragment stage's head, then the shared sky function, then its
// body, which with CLOUDS defined draws the clouds and stars from the sky's map uSkyMap,
// uSkyParams (time of day, the clouds' threshold, seconds), uCloudLit and uCloudShade.
const char* skyVertexShader();
const char* skyFragmentHead();
const char* skyFragmentBody();

}  // namespace sd::gfx
