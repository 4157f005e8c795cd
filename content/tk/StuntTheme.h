#pragma once
// The look of a stunt level: its sky, sun, ambient light and fog. A level carries one; when
// the level is laid in the scene the theme sets the scene's sky, light and fog to its
// setting's, so each level plays in its own weather and time of day. What it sets is plain
// data (the sky material's `_SkyTint`, `_HorizonColor`, `_GroundColor`, `_TimeOfDay`,
// `_Clouds` and `_Exposure`, the fog, the ambient light); the sun is the scene's directional
// light that casts shadows. The stunt environment's floating islands show in the sky islands
// setting only. The settings' values are a table in StuntTheme.cpp.
#include "platform/core/Engine.h"

namespace content {

// The settings the stunt levels are built in.
enum class StuntThemeKind { SkyIslands, Canyon, FrozenLake, NightRooftops, Volcano };

class StuntTheme : public sd::Behaviour {
    SD_COMPONENT(StuntTheme, sd::Behaviour)
  public:
    int kind = 0;  // a StuntThemeKind

    void start() override;
    static void describe(sd::Describe<StuntTheme>& d) { d.field("kind", &StuntTheme::kind); }
};

const char* stuntThemeName(StuntThemeKind kind);

}  // namespace content
