#include <array>

#include "content/drift/TrackBrowser.h"
#include "content/editor/MyTracks.h"
#include "content/front/FrontLook.h"
#include "content/front/FrontScenes.h"
#include "content/front/Pictures.h"
#include "content/front/RewardPanels.h"
#include "frontend/TK_LevelSelection.h"
#include "platform/ui/RawImage.h"
#include "play/StuntMedalPanel.h"

namespace content {

using sd::Color;
using sd::GameObject;
using sd::Vec2;
using Obj = sd::Ref<GameObject>;
using namespace content::front;

namespace {

// The 30 stunt levels with a finish. The endless track, the 31st template, has its own mode
// card: a button for it here would play stunt level 30 under its number instead.
constexpr int kLevelCount = 30;
constexpr Vec2 kModeCard{380, 300};

struct Mode {
    int id;
    const char* name;     // object name
    const char* caption;  // what the player reads
};

// The mode's picture on its card; it takes no clicks, the card does.
void modePicture(sd::Scene& s, GameObject& card, const Mode& m) {
    GameObject& pic = ui::box(s, card, "Picture", {0, 35}, {340, 190});
    auto& image = pic.addComponent<sd::RawImage>();
    image.texture = modePictureTexture(m.id);
    image.raycastTarget = false;
}

sd::Button& modeCard(sd::Scene& s, GameObject& parent, const Mode& m, Vec2 pos, TK_LevelSelection& screen) {
    // The card's one call plays its mode (the generic button wires none without a target).
    sd::Button& b = button(s, parent, m.name, pos, kModeCard, "", nullptr, "");
    b.gameObject().getComponent<sd::Image>()->color = kCard;
    b.onClick.add(screen, "playMode", sd::Value(m.id));
    // The caption child of the generic button is replaced by the picture and the name.
    if (GameObject* t = b.gameObject().findChild("Text")) t->setActive(false);
    modePicture(s, b.gameObject(), m);
    ui::label(s, b.gameObject(), "Name", {0, -105}, {360, 70}, m.caption, 46);
    return b;
}

// The lock over a mode card: it takes the card's clicks and carries the unlock button. It
// tints the whole card a little and shades only the picture, where "Locked" and the button sit,
// so the mode's name below stays readable.
GameObject& lockOverlay(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, TK_LevelSelection& screen,
                        const std::string& op) {
    GameObject& lock = ui::box(s, parent, name, pos, kModeCard);
    lock.addComponent<sd::Image>().color = Color(0.02f, 0.03f, 0.08f, 0.3f);
    GameObject& shade = ui::box(s, lock, "Shade", {0, 35}, {340, 190});
    auto& dim = shade.addComponent<sd::Image>();
    dim.color = Color(0.02f, 0.03f, 0.08f, 0.8f);
    dim.raycastTarget = false;
    ui::label(s, lock, "Locked", {0, 85}, {320, 70}, "Locked", 48, kSubtle);
    button(s, lock, "Unlock", {0, -5}, {300, 84}, "Watch a video", &screen, op, kGood);
    return lock;
}

void levelButton(sd::Scene& s, GameObject& levels, int number) {
    const int i = number - 1;
    const Vec2 pos{-735.0f + 210.0f * static_cast<float>(i % 8), 250.0f - 170.0f * static_cast<float>(i / 8)};
    GameObject& g = ui::box(s, levels, std::to_string(number), pos, {190, 150});
    auto& img = g.addComponent<sd::Image>();
    img.color = kButton;
    auto& b = g.addComponent<sd::Button>();
    b.targetGraphic = sd::Ref<sd::Graphic>(&img);
    ui::label(s, g, "Number", {0, 18}, {180, 90}, std::to_string(number), 64);
    ui::label(s, g, "Caption", {0, -48}, {180, 44}, "Level " + std::to_string(number), 28, kSubtle);
    // The medal won on the level, in its corner; refreshed from the saved game on every showing.
    auto& medals = g.addComponent<StuntMedalPanel>();
    medals.level = i;
    auto& icon = ui::icon(s, g, "Medal", {66, 46}, 46, ui::Icon::Coin);
    icon.gameObject().setActive(false);
    medals.medalIcon = sd::Ref<sd::Image>(&icon);
}

// Which colour is which medal, along the bottom of the level panel.
void medalLegend(sd::Scene& s, GameObject& parent) {
    constexpr std::array<tk::Medal, 4> order{tk::Medal::Author, tk::Medal::Gold, tk::Medal::Silver,
                                             tk::Medal::Bronze};
    GameObject& legend = ui::box(s, parent, "MedalLegend", {0, -470}, {1200, 80});
    for (size_t k = 0; k < order.size(); ++k) {
        const float x = -450.0f + 300.0f * static_cast<float>(k);
        const char* name = tk::medalName(order[k]);
        ui::icon(s, legend, std::string(name) + "Icon", {x - 80, 0}, 44, ui::Icon::Coin,
                 StuntMedalPanel::medalColor(order[k]));
        ui::label(s, legend, name, {x + 20, 0}, {170, 60}, name, ui::kSmallText, kSubtle);
    }
}

}  // namespace

void buildLevelSelection(sd::Scene& s) {
    auto& screen = openScreen<TK_LevelSelection>(s, "LevelSelection");
    screen.PreviousScene = Scenes::TK_PlayerSelection;
    screen.NextScene = Scenes::TK_Gameplay;
    // Open levels follow saved progress only through "Level", which no run of the TK gameplay
    // raises; locking by it would strand every player on level 1. So every stunt level is
    // open (the screen opens positions 0 to 30; the list holds the 30 stunt levels).
    screen.Locked = false;

    GameObject& c = ui::canvas(s);
    ui::panel(s, c, "Background", kBackdrop);
    walletBar(s, c);
    // Bottom right, in the level grid's empty last cell, clear of every mode card and button.
    nativeAdSlot(s, c, {810, -280});

    // ---- The mode panel. ----------------------------------------------------------------
    GameObject& modes = ui::panel(s, c, "ModeSelection", Color::clear());
    ui::label(s, modes, "Title", {0, 400}, {1000, 120}, "Choose a mode", 80);
    const std::array<Mode, 5> all{{{1, "Stunt", "Stunt"},
                                   {2, "CarAttack", "Car Attack"},
                                   {3, "Endless", "Endless"},
                                   {4, "TestDrive", "Test Drive"},
                                   {5, "Drift", "Drift"}}};
    const std::array<Vec2, 5> at{{{-630, 150}, {-210, 150}, {210, 150}, {630, 150}, {0, -200}}};
    GameObject& mainModes = ui::box(s, modes, "Modes", {0, 0}, {1920, 1080});
    for (size_t i = 0; i < 4; ++i) modeCard(s, mainModes, all[i], at[i], screen);
    // The drift modes: the card opens the drift track browser, where tracks are bought and
    // picked; its cards start their track through playMode(5..7).
    GameObject& drift = ui::box(s, modes, "DriftModes", {0, 0}, {1920, 1080});
    sd::Button& driftCard = modeCard(s, drift, all[4], at[4], screen);
    GameObject& tracks = buildTrackBrowser(s, c, screen, modes);
    driftCard.onClick.calls.clear();
    driftCard.onClick.addListener([tracks = Obj(&tracks), modes = Obj(&modes)] {
        if (GameObject* m = modes.get()) m->setActive(false);
        if (GameObject* t = tracks.get()) t->setActive(true);
    });
    GameObject& lock3 = lockOverlay(s, modes, "Mode3Lock", at[2], screen, "mode3Unlocked");
    GameObject& lock4 = lockOverlay(s, modes, "Mode4Lock", at[3], screen, "mode4Unlocked");
    ui::goesBack(button(s, modes, "Back", {-800, -470}, {260, 100}, "Back", &screen, "BackBtn", kQuiet));

    // ---- The level panel. ---------------------------------------------------------------
    // Active as built: the screen collects the level buttons among active objects when it
    // starts, then shows the mode panel and hides this one.
    GameObject& levelPanel = ui::panel(s, c, "LevelPanel", Color::clear());
    ui::label(s, levelPanel, "Title", {0, 400}, {1000, 120}, "Choose a level", 80);
    GameObject& levels = ui::box(s, levelPanel, "Levels", {0, 0}, {1920, 1080});
    for (int n = 1; n <= kLevelCount; ++n) levelButton(s, levels, n);
    medalLegend(s, levelPanel);
    // The back key on the level panel returns to the modes, one step back.
    ui::goesBack(button(s, levelPanel, "Modes", {-800, -470}, {260, 100}, "Modes", &screen, "LevelsInit", kQuiet));
    // The player's own tracks, in the grid's first empty cell.
    addMyTracks(s, c, levelPanel, {525, -260});
    button(s, levelPanel, "Back", {800, -470}, {260, 100}, "Back", &screen, "BackBtn", kQuiet);

    GameObject& loading = loadingOverlay(s, c, "LoadingScreen", true);
    GameObject& backLoading = loadingOverlay(s, c, "BackLoading", false);

    screen.LoadingScreen = Obj(&loading);
    screen.LevelsPanel = Obj(&levels);
    screen.ModeSelection = Obj(&modes);
    screen.LevelSelection = Obj(&levelPanel);
    screen.mode3Locked = Obj(&lock3);
    screen.mode4locked = Obj(&lock4);
    screen.loadingscreen1 = Obj(&backLoading);
}

}  // namespace content
