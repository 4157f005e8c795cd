/*
 * Ties scene names to the functions that build them, and fills in stored choices for a scene
 * entered without its menus. Registration covers several families side by side, so some names
 * differ only by capitals or a prefix. The direct start touches preferences alone and builds
 * nothing, so it has to run before the scene that reads them is built.
 */
#include "content/Content.h"

#include <string>

#include "content/classic/ClassicScenes.h"
#include "content/editor/EditorScene.h"
#include "content/editor/TrackSession.h"
#include "content/front/FrontScenes.h"
#include "content/front/HouseAds.h"
#include "content/garage/GarageScene.h"
#include "content/menu/MainMenuScene.h"
#include "content/mode/GameplayScene.h"
#include "content/tk/TKGameplay.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace content {

void registerScenes(sd::Engine& engine) {
    // The build list: names and indices the front end and the gameplay scenes load by.
    engine.registerScene("TK_Splash", buildSplash);
    engine.registerScene("TK_MainMenu", buildMainMenu);
    engine.registerScene("TK_PlayerSelection", buildGarage);
    engine.registerScene("TK_LevelSelection", buildLevelSelection);
    engine.registerScene("TK_Gameplay", buildTKGameplay);
    // Names are case-sensitive: "GamePlay" is the classic scene, while "Gameplay" further down has
    // another builder.
    engine.registerScene("GamePlay", classic::buildClassicGamePlay);
    engine.registerScene("LoadingScene", buildLoadingScene);
    engine.registerScene("EndlessMode", classic::buildClassicEndless);
    engine.registerScene("MainMenu", buildMainMenuScene);
    engine.registerScene("Gameplay", buildGameplayScene);
    engine.registerScene(editor::kEditorScene, buildTrackEditor);
    setUpAdNetworks(engine);
}

// "Mode", "mode" and "modes" are three separate keys. The two classic scenes force their own
// "Mode" over a stored one, while "mode", "modes" and "stuntLevels" keep a value that exists.
void prepareDirectStart(sd::Engine& engine, std::string_view scene) {
    auto& prefs = engine.prefs();
    if (scene == "GamePlay" && prefs.getInt("Mode") != 1) prefs.setInt("Mode", 1);
    if (scene == "EndlessMode") prefs.setInt("Mode", 2);
    if (scene == "Gameplay" && !prefs.hasKey("mode")) prefs.setInt("mode", 1);  // free roam
    if (scene != "TK_Gameplay") return;
    if (!prefs.hasKey("modes")) prefs.setInt("modes", 1);
    if (!prefs.hasKey("stuntLevels")) prefs.setInt("stuntLevels", 0);
    // Tests the value rather than the key, so a stored zero or negative target also becomes 20.
    if (prefs.getInt("carsattack") <= 0) prefs.setInt("carsattack", 20);
}

}  // namespace content
