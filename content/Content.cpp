#include "content/Content.h"

#include <string>

#include "content/classic/ClassicScenes.h"
#include "content/front/PlaceholderMenu.h"
#include "content/tk/TKGameplay.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace content {

namespace {
// Until a screen is built for real, its scene holds one labelled root so every load lands.
void placeholder(sd::Scene& s) { s.create(s.name()); }
}  // namespace

void registerScenes(sd::Engine& engine) {
    // The build list: names and indices the front end and the gameplay scenes load by.
    engine.registerScene("TK_Splash", buildPlaceholderSplash);
    engine.registerScene("TK_MainMenu", buildPlaceholderMainMenu);
    for (const char* name : {"TK_PlayerSelection", "TK_LevelSelection"}) engine.registerScene(name, placeholder);
    engine.registerScene("TK_Gameplay", buildTKGameplay);
    engine.registerScene("GamePlay", classic::buildClassicGamePlay);
}

void prepareDirectStart(sd::Engine& engine, std::string_view scene) {
    auto& prefs = engine.prefs();
    if (scene == "GamePlay" && prefs.getInt("Mode") != 1) prefs.setInt("Mode", 1);
    if (scene != "TK_Gameplay") return;
    if (!prefs.hasKey("modes")) prefs.setInt("modes", 1);
    if (!prefs.hasKey("stuntLevels")) prefs.setInt("stuntLevels", 0);
    if (prefs.getInt("carsattack") <= 0) prefs.setInt("carsattack", 20);
}

}  // namespace content
