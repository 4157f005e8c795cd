#pragma once
// What both classic driving scenes share: the sunset sky over a sandy plain, the chase camera
// with its level-end camera and celebration, the coin burst, the level controller and the
// driving interface with its result and pause panels.
#include "platform/core/Engine.h"
#include "play/GameManager.h"

namespace content::classic {

struct Stage {
    GameManager* manager = nullptr;
    sd::GameObject* canvas = nullptr;
    sd::GameObject* hud = nullptr;  // the driving interface (GameManager.gameplayCanvas)
};

// Builds the stage into SCENE. The level controller's object is created first, so that its
// enable runs before the levels built after it wake.
// ENDLESS titles the failed panel for a run that ends rather than a level that fails.
Stage buildClassicStage(sd::Scene& scene, bool endless = false);

}  // namespace content::classic
