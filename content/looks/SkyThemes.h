#pragma once
// Times of day a scene can choose: the sky (its colours, clouds, stars), the sun (or the
// moon), the ambient sky light and the distance fog, tuned together so far geometry melts
// into the horizon. A scene may change single values afterwards for its own colour.
#include "platform/core/Engine.h"
#include "platform/look/Light.h"
#include "platform/look/Material.h"

namespace content::looks {

enum class TimeOfDay { Day, Sunset, Night };

// The skybox material of TIME ("_SkyTint", "_HorizonColor", "_GroundColor", "_TimeOfDay",
// "_Clouds").
sd::MaterialPtr skyOf(TimeOfDay time);

// Sets the scene's skybox, ambient light and fog for TIME, and turns, tints and dims SUN
// (a directional light, the sun or at night the moon) to match.
void applyTimeOfDay(sd::Engine& engine, sd::Light& sun, TimeOfDay time);

}  // namespace content::looks
