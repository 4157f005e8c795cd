#include "content/Content.h"

#include <string>

#include "platform/core/Engine.h"

namespace content {

namespace {
// Until a screen is built for real, its scene holds one labelled root so every load lands.
void placeholder(sd::Scene& s) { s.create(s.name()); }
}  // namespace

void registerScenes(sd::Engine& engine) {
    // The build list: names and indices the front end and the gameplay scenes load by.
    for (const char* name : {"TK_Splash", "TK_MainMenu", "TK_PlayerSelection", "TK_LevelSelection", "TK_Gameplay"})
        engine.registerScene(name, placeholder);
}

}  // namespace content
