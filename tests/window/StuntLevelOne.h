#pragma once
// A stunt level of the game's TK gameplay scene (level 1 unless told), loaded for a window
// test, the options of the small hidden window it is drawn in, and the step past its intro.
#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/WindowApp.h"

namespace wtest {

inline sd::WindowOptions stuntLevelOne(sd::Engine& engine, int level = 1) {
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", level - 1);
    engine.loadScene("TK_Gameplay");
    sd::WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.hidden = true;
    o.sound = false;
    return o;
}

// Runs APP past the stunt intro (six seconds at 60 frames) and returns the car the player
// drives then; null when a frame failed or no car is driven.
inline sd::CarController* pastTheIntro(sd::WindowApp& app) {
    for (int i = 0; i < 360; ++i)
        if (!app.stepOneFrame()) return nullptr;
    return sd::CarController::current();
}

}  // namespace wtest
