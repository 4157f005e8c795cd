// The classic family's screens in the "MainMenu" scene: the classic main screen, the car shop
// over its own showroom, the mode screen (levels or endless), the level list, the settings and
// exit panels, the cross-promotion panel and the loading overlays.
#include <string>

#include "content/classic/ClassicCars.h"
#include "content/classic/ClassicLevels.h"
#include "content/classic/ClassicScenes.h"
#include "content/front/FrontLook.h"
#include "content/front/RewardPanels.h"
#include "content/menu/MainMenuScene.h"
#include "content/menu/MenuWiring.h"
#include "frontend/LevelManager.h"
#include "frontend/MainMenu.h"
#include "garage/CarsManager.h"
#include "platform/car/CarComponents.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/ParticleSystem.h"
#include "platform/look/Renderer.h"
#include "state/GamePlayDataManager.h"
#include "state/cashUpdate.h"

namespace content::classic {

using sd::Color;
using sd::GameObject;
using sd::Vec2;
using sd::Vec3;
using Obj = sd::Ref<GameObject>;
using front::button;
using front::card;

namespace {

constexpr Color kSand{0.98f, 0.72f, 0.42f, 1};
constexpr Color kDusk{0.09f, 0.06f, 0.12f, 0.94f};
constexpr Color kGold{1.0f, 0.8f, 0.15f, 1};
// Children of the showroom root take positions relative to it, but the cameras' lookAt calls take
// scene points, so those add kShowroom. Move the showroom by changing this constant only.
constexpr Vec3 kShowroom{80, 0, 0};  // away from the other family's turntable

// Wraps an object as a button argument; the panels' "Hide" buttons use it to pass the very panel
// they close.
sd::Value ref(GameObject& g) { return sd::Value{sd::RefBase(Obj(g))}; }

// The button is made without a target, then gets one listener whose argument is fixed here at
// build time. This lets many buttons share one operation and differ only by a number, a word or an
// object.
sd::Button& buttonWith(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                       const std::string& caption, sd::Component& target, const std::string& op, sd::Value arg,
                       Color color = front::kButton) {
    sd::Button& b = button(s, parent, name, pos, size, caption, nullptr, "", color);
    b.onClick.add(target, op, std::move(arg));
    return b;
}

// Two looks of one choice at the same place: the selected (bright) and the unselected one.
std::pair<GameObject*, GameObject*> choice(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos,
                                           const std::string& caption, MainMenu& menu, const std::string& op) {
    // Both looks call the same operation, so a tap works whichever of the two is showing. The code
    // that switches them must keep one active at a time, as they cover the same rectangle.
    GameObject& on = button(s, parent, name + "Select", pos, {300, 100}, caption, &menu, op, front::kAccent).gameObject();
    GameObject& off = button(s, parent, name + "Unselect", pos, {300, 100}, caption, &menu, op, front::kQuiet).gameObject();
    return {&on, &off};
}

// A stat bar: caption, track and a filled bar.
sd::Image& statBar(sd::Scene& s, GameObject& parent, const std::string& name, float y) {
    // The track and the bar share place and size, and the bar is made second so it lies over the
    // track. The Filled type lets the shop show a share of the bar without resizing it. Neither
    // takes taps.
    ui::label(s, parent, name + "Caption", {-140, y}, {240, 60}, name, 32).alignment = sd::TextAnchor::MiddleLeft;
    ui::image(s, parent, name + "Track", {110, y}, {280, 26}, Color(0.2f, 0.2f, 0.28f, 1)).raycastTarget = false;
    sd::Image& bar = ui::image(s, parent, name, {110, y}, {280, 26}, front::kAccent);
    bar.imageType = sd::ImageType::Filled;
    bar.raycastTarget = false;
    return bar;
}

GameObject& at(sd::Scene& s, GameObject& parent, const std::string& name, Vec3 pos) {
    GameObject& g = s.create(name, parent);
    g.transform().setLocalPosition(pos);
    return g;
}

// The classic showroom: a sand-coloured stage with the display point, its camera, and the
// close-up set of a purchase (its own camera and confetti).
struct Showroom {
    // Switched on and off as a whole; it starts inactive and stands outside the canvas, so the car
    // screen has to bring it up.
    GameObject* root;
    // Where the shop puts the car on display; its rotation sets the angle the car is seen from.
    GameObject* point;
    GameObject* cars;
    // Holds the close-up camera and the confetti, so one switch starts or ends the whole purchase
    // scene.
    GameObject* celebration;
};

// Builds everything under one root and hands back pointers to the parts the shop needs. The scene
// owns the objects; the struct only points at them.
Showroom buildShowroom(sd::Scene& s) {
    Showroom room{};
    GameObject& root = s.create("ClassicShowroom");
    root.transform().setLocalPosition(kShowroom);
    room.root = &root;
    // The stage is 0.4 thick round y -0.6, so its top lies at -0.4. CarPoint at y 0.4 is 0.8 above
    // that, and the box collider gives a car put there something to stand on.
    GameObject& stage = at(s, root, "Stage", {0, -0.6f, 0});
    auto& sr = stage.addComponent<sd::Renderer>();
    sr.shape = sd::MeshShape::Cylinder;
    sr.size = {8, 0.4f, 8};
    sr.setSharedMaterial(std::make_shared<sd::Material>("ClassicStage", Color(0.78f, 0.6f, 0.4f)));
    auto& floor = stage.addComponent<sd::BoxCollider>();
    floor.size = {8, 0.4f, 8};
    // A dusky studio: a wall behind the stage and a floor far round it.
    GameObject& back = at(s, root, "Backdrop", {0, 6, 12});
    auto& br = back.addComponent<sd::Renderer>();
    br.shape = sd::MeshShape::Box;
    br.size = {80, 24, 0.5f};
    br.setSharedMaterial(std::make_shared<sd::Material>("ClassicBackdrop", Color(0.22f, 0.13f, 0.26f)));
    GameObject& ground = at(s, root, "Floor", {0, -0.8f, 0});
    auto& gr = ground.addComponent<sd::Renderer>();
    gr.shape = sd::MeshShape::Box;
    gr.size = {80, 0.1f, 60};
    gr.setSharedMaterial(std::make_shared<sd::Material>("ClassicFloor", Color(0.12f, 0.08f, 0.14f)));
    GameObject& lamp = at(s, root, "Spot", {0, 7, -3});
    auto& light = lamp.addComponent<sd::Light>();
    light.lightType = sd::LightType::Point;
    light.range = 20;
    light.intensity = 1.6f;
    light.color = Color(1, 0.9f, 0.8f);
    room.point = &at(s, root, "CarPoint", {0, 0.4f, 0});
    // A yaw of 215 degrees turns +z to about (-0.57, 0, -0.82), which points back towards the
    // camera at z -8.5 and a little to its left, giving a three-quarter view.
    room.point->transform().setLocalRotation(sd::Quat::euler(0, 215, 0));
    room.cars = &at(s, root, "Cars", {});
    GameObject& cam = at(s, root, "ShowroomCamera", {-1.0f, 2.4f, -8.5f});
    // The camera stands at x -1 and aims at x -1, so it looks straight along +z and the car at x 0
    // sits right of the middle, away from the stat card on the left.
    cam.transform().lookAt(kShowroom + Vec3{-1.0f, 0.5f, 0});
    auto& view = cam.addComponent<sd::Camera>();
    view.fieldOfView = 40;
    view.depth = 1;

    GameObject& party = at(s, root, "Celebration", {});
    GameObject& close = at(s, party, "CloseUpCamera", {3.5f, 1.6f, -4.5f});
    close.transform().lookAt(kShowroom + Vec3{0, 0.5f, 0});
    auto& closeView = close.addComponent<sd::Camera>();
    closeView.fieldOfView = 40;
    // Ranks above the showroom camera's depth of 1, so the close-up takes over the picture while
    // the celebration is active and gives it back when that is switched off.
    closeView.depth = 2;
    // Three bursts stand at x -3, 0 and 3, the middle one gold. Each loops, repeating its 40
    // pieces every 0.7 seconds until the celebration is switched off.
    for (int i = 0; i < 3; ++i) {
        GameObject& burst = at(s, party, "Confetti " + std::to_string(i + 1), {-3.0f + 3.0f * i, 3.5f, 1});
        auto& p = burst.addComponent<sd::ParticleSystem>();
        p.loop = true;
        p.duration = 0.7f;
        p.burstCount = 40;
        p.startSpeed = 5;
        p.startSize = 0.18f;
        p.startColor = i == 1 ? kGold : Color(0.4f, 0.8f, 1.0f);
    }
    party.setActive(false);
    room.celebration = &party;
    root.setActive(false);
    return room;
}

// Screens start inactive, and the menu shows the one it needs. Without a backdrop the panel is
// clear, which the car screen needs so that the showroom can be seen behind it.
GameObject& screen(sd::Scene& s, GameObject& root, const std::string& name, const std::string& title, bool backdrop) {
    GameObject& p = ui::panel(s, root, name, backdrop ? kDusk : Color::clear(), false);
    ui::label(s, p, "Title", {0, 440}, {1200, 120}, title, 80, kSand);
    return p;
}

void mainScreen(sd::Scene& s, GameObject& p, MainMenu& menu, FamilyMenu& m) {
    ui::label(s, p, "Subtitle", {0, 330}, {1400, 70}, "Nineteen roads in the sky, one endless one", 40);
    // The number picks the screen: 0 main, 1 cars, 2 modes, 3 levels. The Back buttons pass the
    // number one lower than their own screen's, so a new screen in between means changing the
    // arguments on both sides of it.
    buttonWith(s, p, "Play", {0, 140}, {520, 140}, "Play", menu, "goToNextBackScreen", sd::Value{1}, front::kAccent);
    // "Setting" is a key for panelOpen, not the name of the panel object, which is "Settings".
    // Change it only together with panelOpen.
    buttonWith(s, p, "Settings", {0, -30}, {520, 110}, "Settings", menu, "panelOpen", sd::Value{std::string("Setting")});
    button(s, p, "OtherGames", {0, -170}, {520, 110}, "Other games", &m.families, "ShowChooser", front::kQuiet);
    buttonWith(s, p, "Exit", {0, -310}, {520, 110}, "Exit", menu, "panelOpen", sd::Value{std::string("Exit")},
               front::kDanger);
    // Back to the TK main menu; the back key takes it on this screen.
    ui::goesBack(button(s, p, "Back", {-820, 460}, {220, 100}, "Back", &m.families, "BackToTK", front::kQuiet));
}

// Fills in the shop's references, so each widget made here must be handed to its field. The
// showroom has to exist first, as its point, car parent and celebration go into the shop too.
void carScreen(sd::Scene& s, GameObject& p, MainMenu& menu, FamilyMenu& m, const Showroom& room) {
    auto& shop = p.addComponent<CarsManager>();
    shop._mainMenu = sd::Ref<MainMenu>(&menu);
    // The display models: the classic cars with their engines off, so they stand still.
    shop.carsStatsValue = buildClassicRoster(s, [](GameObject& car) {
        car.getComponent<sd::CarController>()->engineRunning = false;
    });
    shop.carPoint = Obj(*room.point);
    shop.parentObject = Obj(*room.cars);
    // The showroom is no child of this panel, so the panel's own switching would not reach it. The
    // follower ties the two together; nothing else here turns the showroom on.
    auto& follows = p.addComponent<PanelFollower>();
    follows.follower = Obj(*room.root);

    // Groups the browsing controls in one object the shop can hide by itself, while the screen's
    // title, the cash notice and the unlock banner stay outside it.
    GameObject& picker = ui::panel(s, p, "Picker", Color::clear());
    shop.carSelectionCanvas = Obj(picker);
    // The argument is a step through the roster, -1 back or 1 forward, not a car index.
    buttonWith(s, picker, "Previous", {-820, 0}, {140, 160}, "<", shop, "carSelectionBtn", sd::Value{-1});
    buttonWith(s, picker, "Next", {820, 0}, {140, 160}, ">", shop, "carSelectionBtn", sd::Value{1});
    GameObject& stats = card(s, picker, "Stats", {-600, -300}, {560, 340});
    shop.Acceleration = sd::Ref<sd::Image>(&statBar(s, stats, "Acceleration", 110));
    shop.Handling = sd::Ref<sd::Image>(&statBar(s, stats, "Handling", 40));
    shop.Grip = sd::Ref<sd::Image>(&statBar(s, stats, "Grip", -30));
    shop.TopSpeed = sd::Ref<sd::Image>(&statBar(s, stats, "Top speed", -100));
    GameObject& pricePanel = card(s, picker, "PricePanel", {560, -240}, {480, 100});
    shop.Price = sd::Ref<sd::Text>(&ui::label(s, pricePanel, "Price", {0, 0}, {460, 90}, "", 46, kGold));
    // Select covers the place of Buy: a locked car shows Buy on top, so only owned cars go on.
    buttonWith(s, picker, "Select", {560, -380}, {480, 130}, "Select", shop, "changeScreen", sd::Value{2}, front::kGood);
    // Made after Select in the same rectangle, so it lies on top and takes the taps while it is
    // active. Made before it, Buy would be covered and Select would stay within reach for a locked
    // car.
    shop.buyButton = Obj(button(s, picker, "Buy", {560, -380}, {480, 130}, "Buy", &shop, "carBuy", front::kAccent).gameObject());
    // Both ways off this screen, Select and Back, go through the shop's changeScreen and not
    // straight to the menu, but they use the same screen numbers: 2 for the modes, 0 for the main
    // screen.
    ui::goesBack(
        buttonWith(s, picker, "Back", {-820, 460}, {220, 100}, "Back", shop, "changeScreen", sd::Value{0}, front::kQuiet));

    // Made after the picker, so its dimmed panel covers the car controls until OK hides it.
    GameObject& poor = ui::panel(s, p, "NotEnoughCash", front::kDim, false);
    GameObject& pc = card(s, poor, "Card", {0, 0}, {900, 420});
    ui::label(s, pc, "Text", {0, 90}, {820, 120}, "Not enough Cash", 64);
    // The 50 is plain text and does not follow a change in what a coin pays; keep the two in step
    // by hand.
    ui::label(s, pc, "Hint", {0, -10}, {820, 70}, "Each coin on the road pays 50 Cash.", 36);
    ui::goesBack(buttonWith(s, pc, "Ok", {0, -130}, {300, 100}, "OK", m.panels, "Hide", ref(poor)));
    shop.dontEnoughCash = Obj(poor);

    GameObject& banner = ui::box(s, p, "CarUnlocked", {0, 300}, {1100, 160});
    banner.addComponent<sd::Image>().color = Color(0.1f, 0.5f, 0.2f, 0.9f);
    ui::label(s, banner, "Text", {0, 0}, {1100, 160}, "New car unlocked!", 84, kGold);
    banner.setActive(false);
    shop.carSuccessed = Obj(banner);
    shop.carShowRoom = Obj(*room.celebration);
}

void modeScreen(sd::Scene& s, GameObject& p, MainMenu& menu) {
    GameObject& levels = card(s, p, "Levels", {-420, 0}, {720, 520});
    ui::label(s, levels, "Title", {0, 160}, {680, 110}, "Levels", 80, kGold);
    // The count is written out here and in the main screen's subtitle, while the level list takes
    // its own from classicLevelPlans. A change in the number of plans needs both texts edited.
    ui::label(s, levels, "Text", {0, 40}, {680, 120}, "19 levels, one after another", 40);
    buttonWith(s, levels, "Play", {0, -160}, {420, 120}, "Choose a level", menu, "goToNextBackScreen", sd::Value{3},
               front::kAccent);
    GameObject& endless = card(s, p, "Endless", {420, 0}, {720, 520});
    ui::label(s, endless, "Title", {0, 160}, {680, 110}, "Endless", 80, kGold);
    ui::label(s, endless, "Text", {0, 40}, {680, 120}, "How far can you go?", 40);
    // Endless has no further choice to make, so it starts from here and skips the level list.
    button(s, endless, "Play", {0, -160}, {420, 120}, "Drive", &menu, "EndlessMode", front::kAccent);
    ui::goesBack(
        buttonWith(s, p, "Back", {-820, 460}, {220, 100}, "Back", menu, "goToNextBackScreen", sd::Value{1}, front::kQuiet));
}

// Makes one tile per level plan. A tile only tells the LevelManager which level is meant; the Play
// button then starts it.
void levelScreen(sd::Scene& s, GameObject& p, MainMenu& menu) {
    auto& list = p.addComponent<LevelManager>();
    const int count = static_cast<int>(classicLevelPlans().size());
    for (int i = 0; i < count; ++i) {
        // Five tiles to a row, filled left to right and downwards. Index 7 is column 2, row 1, at
        // (0, 80); index 18 is column 3, row 3, at (320, -260). A 21st level would open a fifth
        // row at y -430, level with the Play button.
        const Vec2 pos{-640.0f + 320.0f * static_cast<float>(i % 5), 250.0f - 170.0f * static_cast<float>(i / 5)};
        // Twenty units larger than the tile each way and made before it, so it lies behind and
        // shows as a gold border 10 wide round the selected level.
        GameObject& highlight = ui::image(s, p, "Highlight " + std::to_string(i + 1), pos, {250, 150}, kGold).gameObject();
        highlight.getComponent<sd::Image>()->raycastTarget = false;
        highlight.setActive(false);
        // Names and captions count from 1, but the argument counts from 0: the tile "1" sends 0.
        sd::Button& b = buttonWith(s, p, "Level " + std::to_string(i + 1), pos, {230, 130}, std::to_string(i + 1), list,
                                   "selectLevel", sd::Value{i});
        // The number in the upper part; a locked level's strip below it says so.
        b.gameObject().findChild("Text")->getComponent<sd::RectTransform>()->place({0, 20}, {230, 80});
        // The strip spans y -62 to -22 and the caption, moved up, spans -20 to 60, so the number
        // stays readable on a locked tile.
        GameObject& lock = ui::image(s, b.gameObject(), "Lock", {0, -42}, {214, 40}, Color(0, 0, 0, 0.7f)).gameObject();
        lock.getComponent<sd::Image>()->sprite = ui::kButtonSprite;
        ui::label(s, lock, "Text", {0, 0}, {214, 40}, "locked", 28, Color(1, 1, 1, 0.8f));
        // The three lists run in parallel: entry i of each belongs to level i. Add to all of them
        // in the same pass, or locks and highlights land on the wrong tiles.
        list.levels.emplace_back(b.gameObject());
        list.lockImages.emplace_back(lock);
        list.selected.emplace_back(highlight);
    }
    // Passes no index, so it depends on the selection the LevelManager already holds.
    button(s, p, "Play", {560, -420}, {480, 130}, "Play", &list, "gotoGameplay", front::kAccent);
    ui::goesBack(
        buttonWith(s, p, "Back", {-820, 460}, {220, 100}, "Back", menu, "goToNextBackScreen", sd::Value{2}, front::kQuiet));
    list.loadingPanel = Obj(front::loadingOverlay(s, p, "Loading", false));
}

void settingsPanel(sd::Scene& s, GameObject& root, MainMenu& menu, FamilyMenu& m) {
    GameObject& panel = ui::panel(s, root, "Settings", front::kDim, false);
    menu.settingPanel = Obj(panel);
    GameObject& c = card(s, panel, "Card", {0, 0}, {1200, 700});
    ui::label(s, c, "Title", {0, 270}, {1000, 100}, "Settings", 72);
    ui::label(s, c, "Graphics", {-420, 130}, {300, 80}, "Graphics", 44);
    auto [lowOn, lowOff] = choice(s, c, "Low", {-120, 130}, "Low", menu, "LowGraphics");
    auto [midOn, midOff] = choice(s, c, "Medium", {200, 130}, "Medium", menu, "MediumGraphics");
    auto [highOn, highOff] = choice(s, c, "High", {420, 130}, "High", menu, "HighGraphics");
    ui::label(s, c, "Controls", {-420, -40}, {300, 80}, "Controls", 44);
    auto [btnOn, btnOff] = choice(s, c, "Buttons", {-60, -40}, "Buttons", menu, "buttonActive");
    auto [wheelOn, wheelOff] = choice(s, c, "Wheel", {300, -40}, "Wheel", menu, "steeringActive");
    // Close only hides the panel. There is nothing to confirm, as each choice calls its operation
    // on the menu when tapped.
    ui::goesBack(buttonWith(s, c, "Close", {0, -250}, {300, 100}, "Close", m.panels, "Hide", ref(panel), front::kQuiet));
    menu.lowSelect = Obj(*lowOn), menu.lowUnselect = Obj(*lowOff);
    menu.mediumSelect = Obj(*midOn), menu.mediumUnselect = Obj(*midOff);
    menu.highSelect = Obj(*highOn), menu.highUnselect = Obj(*highOff);
    menu.controlBtnSelect = Obj(*btnOn), menu.controlBtnUnselect = Obj(*btnOff);
    menu.stearingBtnSelect = Obj(*wheelOn), menu.stearingBtnUnselect = Obj(*wheelOff);
    // Until a choice is stored, the unselected looks show.
    for (GameObject* on : {lowOn, midOn, highOn, btnOn, wheelOn}) on->setActive(false);
}

// Leaving Classic Drive leads back to the TK main menu; only that menu quits the game.
void exitPanel(sd::Scene& s, GameObject& root, MainMenu& menu, FamilyMenu& m) {
    GameObject& panel = ui::panel(s, root, "Exit", front::kDim, false);
    menu.exitPanel = Obj(panel);
    GameObject& c = card(s, panel, "Card", {0, 0}, {900, 420});
    ui::label(s, c, "Text", {0, 100}, {820, 100}, "Leave Classic Drive?", 64);
    ui::label(s, c, "Body", {0, 20}, {820, 60}, "Back to the main menu", 38);
    // Yes takes the same way out as the main screen's Back button and does not pass through the
    // menu's exit, which only the No button calls.
    button(s, c, "Yes", {-180, -110}, {300, 110}, "Yes", &m.families, "BackToTK", front::kDanger);
    ui::goesBack(buttonWith(s, c, "No", {180, -110}, {300, 110}, "No", menu, "exit", sd::Value{2}, front::kGood));
}

void promotionPanel(sd::Scene& s, GameObject& root, MainMenu& menu, FamilyMenu& m) {
    GameObject& panel = ui::panel(s, root, "Promotion", front::kDim, false);
    menu.promotionPanel = Obj(panel);
    GameObject& c = card(s, panel, "Card", {0, 0}, {1100, 600});
    ui::label(s, c, "Title", {0, 220}, {1000, 100}, "More games from us", 64, kGold);
    // The slots of the promotion table; each shows once its entry's picture has arrived.
    for (int id = 0; id < 2; ++id)
        front::promotionSlot(s, c, id, {-250.0f + 500.0f * static_cast<float>(id), -40}, {440, 260});
    // The back key closes the panel once its close button shows.
    GameObject& cross =
        ui::goesBack(buttonWith(s, c, "Close", {480, 230}, {100, 100}, "X", m.panels, "Hide", ref(panel), front::kQuiet))
            .gameObject();
    // Starts hidden, so the panel cannot be closed at once; the menu holds the button through
    // crossButton to show it later.
    cross.setActive(false);
    menu.crossButton = Obj(cross);
}

}  // namespace

// Order matters here. The MainMenu comes first because the buttons need it as their target, and
// the showroom comes before the car screen that points into it. Later children lie over earlier
// ones, so the screens come first, then the wallet, the panels and the loading overlay.
GameObject& buildClassicScreens(FamilyMenu& m) {
    sd::Scene& s = m.scene;
    GameObject& root = ui::panel(s, m.canvas, "ClassicFamily", Color::clear());
    auto& menu = root.addComponent<MainMenu>();
    root.addComponent<GamePlayDataManager>();
    Showroom room = buildShowroom(s);

    GameObject& main = screen(s, root, "ClassicMain", "Classic Drive", true);
    // The only screen switched on here; the other three stay hidden until the menu moves to them.
    main.setActive(true);
    mainScreen(s, main, menu, m);
    GameObject& cars = screen(s, root, "ClassicCars", "Choose your car", false);
    carScreen(s, cars, menu, m, room);
    GameObject& modes = screen(s, root, "ClassicModes", "Pick a game", true);
    modeScreen(s, modes, menu);
    GameObject& levels = screen(s, root, "ClassicLevels", "Choose a level", true);
    levelScreen(s, levels, menu);
    menu.mainMenu = Obj(main);
    menu.carSelection = Obj(cars);
    menu.modeSelection = Obj(modes);
    menu.LevelSelection = Obj(levels);

    // The "Cash" wallet over every classic screen.
    GameObject& wallet = ui::box(s, root, "Cash", {760, 470}, {360, 90});
    wallet.addComponent<sd::Image>().color = Color(0, 0, 0, 0.45f);
    ui::icon(s, wallet, "Icon", {-130, 0}, 56, ui::Icon::Coin);
    auto& cash = ui::label(s, wallet, "Amount", {40, 0}, {260, 80}, "0", 48, kGold);
    wallet.addComponent<cashUpdate>().CashText = sd::Ref<sd::Text>(&cash);

    settingsPanel(s, root, menu, m);
    exitPanel(s, root, menu, m);
    promotionPanel(s, root, menu, m);
    // Made last so that it covers everything, the wallet and panels included. The level list has a
    // loading overlay of its own.
    menu.loadingPanelInGame = Obj(front::loadingOverlay(s, root, "Loading", false));
    return root;
}

}  // namespace content::classic
