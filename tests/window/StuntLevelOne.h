#pragma once
// A stunt level of the game's TK gameplay scene (level 1 unless told), loaded for a window
// test, and the options of the small hidden window it is drawn in.
#include "content/Content.h"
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

}  // namespace wtest
