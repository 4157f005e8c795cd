#include "content/front/FrontLook.h"
#include "content/front/FrontScenes.h"
#include "frontend/SceneChange.h"
#include "play/Scenes.h"

namespace content {

using sd::GameObject;
using namespace content::front;

void buildLoadingScene(sd::Scene& s) {
    GameObject& c = ui::canvas(s);
    GameObject& overlay = loadingOverlay(s, c, "Loading", true);
    overlay.setActive(true);
}

void buildPlayerSelectionStandIn(sd::Scene& s) {
    addSoundManager(s);
    auto& change = s.create("PlayerSelection").addComponent<SceneChange>();
    GameObject& c = ui::canvas(s);
    ui::panel(s, c, "Background", kBackdrop);
    walletBar(s, c);
    ui::label(s, c, "Title", {0, 300}, {1200, 140}, "Your car", 90);
    ui::label(s, c, "Body", {0, 120}, {1200, 100}, "Your car is ready to drive.", 52, kSubtle);
    button(s, c, "Next", {0, -100}, {460, 150}, "Choose a mode", nullptr, "", kAccent)
        .onClick.add(change, "ChangeScene", static_cast<int>(Scenes::TK_LevelSelection));
    button(s, c, "Back", {-800, -470}, {260, 100}, "Back", nullptr, "", kQuiet)
        .onClick.add(change, "ChangeScene", static_cast<int>(Scenes::TK_MainMenu));
}

}  // namespace content
