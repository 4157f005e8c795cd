#include <array>

#include "content/drift/TrackBrowser.h"
#include "content/front/AdMediator.h"
#include "content/front/FrontLook.h"
#include "content/front/FrontScenes.h"
#include "content/front/RewardPanels.h"
#include "frontend/TK_LevelSelection.h"

namespace content {

using sd::Color;
using sd::GameObject;
using sd::Vec2;
using Obj = sd::Ref<GameObject>;
using namespace content::front;

namespace {

constexpr int kLevelCount = 31;  // the 31 stunt level templates; the last is the endless track
constexpr Vec2 kModeCard{380, 300};

struct Mode {
    int id;
    const char* name;     // object name
    const char* caption;  // what the player reads
    Color sky;
};

// A small flat picture of the mode: sky, ground, and one shape that tells the modes apart.
void modePicture(sd::Scene& s, GameObject& card, const Mode& m) {
    GameObject& pic = ui::box(s, card, "Picture", {0, 35}, {340, 190});
    pic.addComponent<sd::Image>().color = m.sky;
    auto shape = [&](const std::string& name, Vec2 pos, Vec2 size, Color c) {
        ui::image(s, pic, name, pos, size, c).raycastTarget = false;
    };
    const Color road(0.18f, 0.19f, 0.24f, 1), white(0.95f, 0.95f, 0.95f, 1), red(0.9f, 0.15f, 0.12f, 1);
    switch (m.id) {
        case 1:  // a ramp and a car in the air
            for (int i = 0; i < 5; ++i)
                shape("Ramp " + std::to_string(i + 1), {-130.0f + 40.0f * i, -75.0f + 9.0f * i}, {42, 20.0f + 18.0f * i},
                      road);
            shape("Car", {90, 30}, {90, 34}, red);
            break;
        case 2:  // a car ramming a traffic car
            shape("Road", {0, -60}, {340, 50}, road);
            shape("Traffic", {60, -28}, {90, 34}, Color(0.95f, 0.8f, 0.2f, 1));
            shape("Car", {-50, -28}, {90, 34}, red);
            shape("Hit", {8, -10}, {26, 26}, white);
            break;
        case 3:  // a road running off to the horizon
            for (int i = 0; i < 6; ++i)
                shape("Road " + std::to_string(i + 1), {0, -80.0f + 26.0f * i}, {220.0f - 34.0f * i, 24}, road);
            shape("Car", {0, -62}, {60, 26}, red);
            break;
        case 4:  // a clock over a city street
            shape("Road", {0, -60}, {340, 50}, road);
            shape("Clock", {0, 25}, {96, 96}, white);
            shape("Hand", {0, 42}, {10, 40}, Color(0.1f, 0.1f, 0.1f, 1));
            shape("Car", {-100, -28}, {90, 34}, red);
            break;
        default:  // a drift track: a loop with its island
            shape("Track", {0, -10}, {300, 150}, road);
            shape("Island", {0, -10}, {200, 70}, Color(0.3f, 0.6f, 0.3f, 1));
            shape("Car", {-110, 55}, {70, 28}, red);
            break;
    }
}

sd::Button& modeCard(sd::Scene& s, GameObject& parent, const Mode& m, Vec2 pos, TK_LevelSelection& screen) {
    sd::Button& b = button(s, parent, m.name, pos, kModeCard, "", &screen, "");
    b.gameObject().getComponent<sd::Image>()->color = kCard;
    b.onClick.add(screen, "playMode", sd::Value(m.id));
    // The caption child of the generic button is replaced by the picture and the name.
    if (GameObject* t = b.gameObject().findChild("Text")) t->setActive(false);
    modePicture(s, b.gameObject(), m);
    ui::label(s, b.gameObject(), "Name", {0, -105}, {360, 70}, m.caption, 46);
    return b;
}

// The lock over a mode card: it takes the card's clicks and carries the unlock button.
GameObject& lockOverlay(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, TK_LevelSelection& screen,
                        const std::string& op) {
    GameObject& lock = ui::box(s, parent, name, pos, kModeCard);
    lock.addComponent<sd::Image>().color = Color(0.02f, 0.03f, 0.08f, 0.78f);
    ui::label(s, lock, "Locked", {0, 70}, {340, 70}, "Locked", 48, kSubtle);
    button(s, lock, "Unlock", {0, -40}, {320, 90}, "Watch a video", &screen, op, kGood);
    return lock;
}

void levelButton(sd::Scene& s, GameObject& levels, int number) {
    const int i = number - 1;
    const Vec2 pos{-735.0f + 210.0f * static_cast<float>(i % 8), 250.0f - 170.0f * static_cast<float>(i / 8)};
    GameObject& g = ui::box(s, levels, std::to_string(number), pos, {190, 150});
    auto& img = g.addComponent<sd::Image>();
    img.color = number == kLevelCount ? kAccent : kButton;
    auto& b = g.addComponent<sd::Button>();
    b.targetGraphic = sd::Ref<sd::Graphic>(&img);
    ui::label(s, g, "Number", {0, 18}, {180, 90}, std::to_string(number), 64);
    ui::label(s, g, "Caption", {0, -48}, {180, 44}, "Level " + std::to_string(number), 28, kSubtle);
}

}  // namespace

void buildLevelSelection(sd::Scene& s) {
    addAdMediator(s);
    addSoundManager(s);
    GameObject& root = s.create("LevelSelection");
    auto& screen = root.addComponent<TK_LevelSelection>();
    screen.PreviousScene = Scenes::TK_PlayerSelection;
    screen.NextScene = Scenes::TK_Gameplay;
    // Open levels follow saved progress only through "Level", which no run of the TK gameplay
    // raises; locking by it would strand every player on level 1. So every stunt level is
    // open (positions 0 to 30, the 31 templates).
    screen.Locked = false;

    GameObject& c = ui::canvas(s);
    ui::panel(s, c, "Background", kBackdrop);
    walletBar(s, c);
    // Bottom right, in the level grid's empty last cell, clear of every mode card and button.
    nativeAdSlot(s, c, {810, -280});

    // ---- The mode panel. ----------------------------------------------------------------
    GameObject& modes = ui::panel(s, c, "ModeSelection", Color::clear());
    ui::label(s, modes, "Title", {0, 400}, {1000, 120}, "Choose a mode", 80);
    const std::array<Mode, 5> all{{{1, "Stunt", "Stunt", Color(0.3f, 0.55f, 0.9f, 1)},
                                   {2, "CarAttack", "Car Attack", Color(0.85f, 0.45f, 0.3f, 1)},
                                   {3, "Endless", "Endless", Color(0.45f, 0.35f, 0.8f, 1)},
                                   {4, "TestDrive", "Test Drive", Color(0.35f, 0.7f, 0.75f, 1)},
                                   {5, "Drift", "Drift", Color(0.35f, 0.65f, 0.35f, 1)}}};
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
    button(s, modes, "Back", {-800, -470}, {260, 100}, "Back", &screen, "BackBtn", kQuiet);

    // ---- The level panel. ---------------------------------------------------------------
    // Active as built: the screen collects the level buttons among active objects when it
    // starts, then shows the mode panel and hides this one.
    GameObject& levelPanel = ui::panel(s, c, "LevelPanel", Color::clear());
    ui::label(s, levelPanel, "Title", {0, 400}, {1000, 120}, "Choose a level", 80);
    GameObject& levels = ui::box(s, levelPanel, "Levels", {0, 0}, {1920, 1080});
    for (int n = 1; n <= kLevelCount; ++n) levelButton(s, levels, n);
    button(s, levelPanel, "Modes", {-800, -470}, {260, 100}, "Modes", &screen, "LevelsInit", kQuiet);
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
