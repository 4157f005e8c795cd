#pragma once
// Changing scene through the loading scene: the target goes into the loaders' shared name,
// then "LoadingScene" loads at once. Header-only, so gameplay code below this library can use
// it without linking the front end.
#include <string>

#include "frontend/LoadScene.h"

inline void loadThroughLoadingScene(sd::Engine& engine, const std::string& target) {
    LoadScene::SceneName = target;
    engine.loadScene("LoadingScene");
}
