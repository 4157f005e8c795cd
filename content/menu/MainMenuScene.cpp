/*
 * Builds the menu where the player picks a family of games. Each family's screens are built first
 * under a root object, then addFamily hides that root, lists it with the FamilyChooser and puts a
 * button and blurb on the chooser panel. A family's place in that list is the number its button
 * passes to "Open".
 */
#include "content/menu/MainMenuScene.h"

#include "content/Stage.h"
#include "content/classic/ClassicScenes.h"
#include "content/front/AdMediator.h"
#include "content/menu/MenuWiring.h"
#include "content/ui/UiBuilder.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/RenderSettings.h"

namespace content {

namespace {
constexpr sd::Color kBackdrop{0.03f, 0.05f, 0.12f, 0.92f};
}

void addFamily(FamilyMenu& menu, sd::GameObject& root, const std::string& caption,
               const std::string& blurb) {
    // Read before the new root is added, so it is the root's own index. It also sets the place in
    // a two-column grid: 0 gives (-430, 40), 1 gives (430, 40) and 2 gives (-430, -290).
    const int n = static_cast<int>(menu.families.families.size());
    menu.families.families.emplace_back(&root);
    root.setActive(false);
    const sd::Vec2 at{-430.0f + 860.0f * static_cast<float>(n % 2),
                      40.0f - 330.0f * static_cast<float>(n / 2)};
    auto& b = ui::button(menu.scene, menu.chooser, "Family " + std::to_string(n + 1), at,
                         {760, 220}, caption, &menu.families, "Open");
    // The last call is the "Open" that ui::button has just registered. Another listener added
    // before this line would receive the number instead.
    b.onClick.calls.back().arg = sd::Value{n};
    b.onClick.calls.back().useArg = true;
    ui::label(menu.scene, menu.chooser, "Blurb " + std::to_string(n + 1), {at.x, at.y - 150},
              {800, 70}, blurb, 32, sd::Color(0.85f, 0.9f, 1.0f));
}

void addOtherGamesButton(sd::Scene& s, sd::GameObject& parent) {
    sd::GameObject& host = s.create("OtherGames", parent);
    auto& opener = host.addComponent<SceneOpener>();
    ui::button(s, parent, "MoreModes", {600, 20}, {420, 130}, "City & more", &opener, "Open");
}

void buildMainMenuScene(sd::Scene& s) {
    addAdMediator(s);
    auto& look = s.engine().service<sd::RenderSettings>();
    look.setSkybox(skyMaterial("Sky", sd::Color(0.16f, 0.22f, 0.42f), sd::Color(0.05f, 0.06f, 0.1f)));
    look.setAmbientLight(sd::Color(0.55f, 0.55f, 0.62f, 0));
    directionalLight(s, "Directional Light", {}, sd::Quat::euler(45, -35, 0), 1.1f);
    sd::GameObject& cam = mainCamera(s, {-2.2f, 2.6f, -9.0f}, 45);
    cam.transform().lookAt({-2.2f, 0.3f, 0});

    sd::GameObject& canvas = ui::canvas(s);
    sd::GameObject& chooser = ui::panel(s, canvas, "FamilyChooser", kBackdrop);
    ui::label(s, chooser, "Title", {0, 380}, {1400, 160}, "Choose your game", 100);
    sd::GameObject& wiring = s.create("MenuWiring");
    auto& families = wiring.addComponent<FamilyChooser>();
    auto& panels = wiring.addComponent<PanelSwitch>();
    families.chooser = sd::Ref<sd::GameObject>(chooser);
    ui::goesBack(ui::button(s, chooser, "Back", {-820, 460}, {220, 100}, "Back", &families, "BackToTK"));
    FamilyMenu menu{s, canvas, chooser, families, panels};

    // The order of these two calls fixes the indices: City & Police is 0 and Classic is 1.
    addFamily(menu, buildModeFamilyScreens(menu), "City & Police",
              "Free roam, police escape, bomb and stunt modes");
    addFamily(menu, classic::buildClassicScreens(menu), "Classic",
              "19 levels, an endless road and a car shop");
}

}  // namespace content
