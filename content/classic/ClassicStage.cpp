/*
 * Assembles the scene that the level mode and the endless mode both drive in, and hands back
 * pointers to its controller, canvas and driving interface. The controller comes first; later
 * steps create the panels, labels and effects and store references to them in its fields or in the
 * particle manager's, which is how those two reach them at run time. Buttons point the other way:
 * each names, as text, an operation on its target component.
 */
#include "content/classic/ClassicStage.h"

#include "content/Names.h"
#include "content/Stage.h"
#include "content/StagePanels.h"
#include "content/classic/ClassicRoad.h"
#include "content/ui/UiBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/ParticleSystem.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "state/GamePlayDataManager.h"
#include "state/cashUpdate.h"
#include "track/CheckpointRetry.h"
#include "track/LevelEndCamera.h"
#include "track/ParticleManager.h"

namespace content::classic {

namespace {

constexpr Color kPanel{0.06f, 0.04f, 0.1f, 0.86f};
constexpr Color kOrange{0.95f, 0.45f, 0.1f, 0.95f};
constexpr Color kGreen{0.15f, 0.65f, 0.3f, 0.95f};

// LOOP picks between two kinds of emitter: a looping one starts by itself and repeats, while a
// one-shot stays silent until something plays it.
sd::ParticleSystem& burst(GameObject& g, Color c, int count, float speed, float size, bool loop) {
    auto& p = g.addComponent<sd::ParticleSystem>();
    p.startColor = c;
    p.burstCount = count;
    p.startSpeed = speed;
    p.startSize = size;
    p.startLifetime = 1.2f;
    p.loop = loop;
    // A looping cycle of 0.8 s is shorter than the 1.2 s particle lifetime, so successive bursts
    // overlap and the effect has no empty gaps.
    p.duration = loop ? 0.8f : 1.0f;
    p.playOnAwake = loop;
    return p;
}

void world(sd::Scene& s) {
    auto& light = directionalLight(s, "Sun", {0, 120, 0}, Quat::euler(35, -40, 0), 1.15f, Color(1.0f, 0.88f, 0.72f));
    light.shadows = true;
    // Yaw 140 is exactly opposite the sun's -40, so this weak bluish light fills the sides the sun
    // leaves dark. Shadows are requested for the sun alone.
    directionalLight(s, "SkyLight", {0, 80, 0}, Quat::euler(60, 140, 0), 0.3f, Color(0.55f, 0.65f, 1.0f));

    // A warm late-afternoon sky over a sandy plain far below the roads.
    setSky(s,
           skyMaterial("ClassicSky", Color(0.32f, 0.5f, 0.85f), Color(0.98f, 0.75f, 0.5f), 1.05f),
           Color(0.62f, 0.58f, 0.55f, 1));
    // The fog colour stays close to the warm colour of the sky, so the far mesas and the edge of
    // the plain fade into it. Change the two together.
    s.engine().service<sd::RenderSettings>().setFog({true, Color(0.96f, 0.8f, 0.62f, 1), 0.0022f});

    // Scenery only: it gets a renderer and no collider. Centred at z = 600 and 6000 long, it
    // reaches from z = -2400 to 3600.
    GameObject& plain = at(s, nullptr, "Plain", {0, -kPlainDepth, 600});
    auto& r = plain.addComponent<sd::Renderer>();
    r.shape = sd::MeshShape::Plane;
    r.size = {6000, 1, 6000};
    r.setSharedMaterial(std::make_shared<sd::Material>("Sand", Color(0.86f, 0.7f, 0.48f)));
    // Mesas on the plain, for a sense of height and speed.
    auto rock = std::make_shared<sd::Material>("Mesa", Color(0.72f, 0.42f, 0.28f));
    // Sizes and places come from the index, not from random numbers, so each build looks the same.
    // Even indices go left, odd ones right. For i = 3: x = 140 + 111 % 90 = 161, z = -100 + 330 =
    // 230, height = 30 + 39 = 69. The nearest side of a mesa stays 120 from x = 0, which keeps the
    // middle free for the road.
    for (int i = 0; i < 14; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const float x = side * (140.0f + static_cast<float>((i * 37) % 90));
        const float z = -100.0f + static_cast<float>(i) * 110.0f;
        const float h = 30.0f + static_cast<float>((i * 13) % 40);
        // The position is the cylinder's centre, so half the height is added to stand its base on
        // the plain.
        GameObject& mesa = at(s, nullptr, "Mesa " + std::to_string(i + 1), {x, -kPlainDepth + h * 0.5f, z});
        auto& mr = mesa.addComponent<sd::Renderer>();
        mr.shape = sd::MeshShape::Cylinder;
        mr.size = {40.0f + static_cast<float>((i * 7) % 30), h, 40.0f + static_cast<float>((i * 11) % 25)};
        mr.setSharedMaterial(rock);
    }
}

}  // namespace

// The returned pointers refer to objects living in the scene, so they must not be deleted or used
// after it is gone. ENDLESS changes one title and nothing else.
Stage buildClassicStage(sd::Scene& s, bool endless) {
    Stage stage;
    auto& gm = openStage<GameManager>(s, "GameManager");
    stage.manager = &gm;

    world(s);

    // ---- Cameras and effects. ----------------------------------------------------------
    GameObject& cam = chaseCamera(s, {0, 4, -9}, 62, 8.5f, 3.0f, false);
    GameObject& endCam = at(s, nullptr, "LevelEndCamera", {0, 6, -12});
    auto& endView = endCam.addComponent<sd::Camera>();
    endView.fieldOfView = 55;
    endView.depth = 1;  // drawn over the chase camera while shown
    endCam.addComponent<LevelEndCamera>();
    // Must start inactive: with its higher depth it would otherwise cover the chase view from the
    // first frame.
    endCam.setActive(false);

    GameObject& fxObj = s.create("ParticleManager");
    auto& fx = fxObj.addComponent<ParticleManager>();
    GameObject& coinFx = s.create("CoinParticles");
    burst(coinFx, ui::kGold, 16, 4, 0.25f, false);
    auto& coinSound = coinFx.addComponent<sd::AudioSource>();
    coinSound.clip = sd::AudioClip("coin", 0.4f);
    // Silent on load, like the one-shot burst beside it; both wait to be played for a coin.
    coinSound.playOnAwake = false;
    // Confetti in front of the camera once the finish is crossed.
    GameObject& confetti = at(s, &cam, "LevelParticles", {0, 1.5f, 7});
    GameObject& c1 = at(s, &confetti, "Confetti Gold", {-2.5f, 0, 0});
    burst(c1, ui::kGold, 40, 6, 0.2f, true);
    GameObject& c2 = at(s, &confetti, "Confetti Blue", {2.5f, 0, 0});
    burst(c2, Color(0.3f, 0.7f, 1.0f), 40, 6, 0.2f, true);
    // Both emitters loop and start by themselves, so the inactive parent is what holds them back
    // until the finish.
    confetti.setActive(false);
    fx.CoinParticles = Obj(coinFx);
    fx.LevelParticles = Obj(confetti);
    fx.levelEndCamera = Obj(endCam);

    // ---- The driving interface. ---------------------------------------------------------
    GameObject& canvas = ui::canvas(s);
    // The result and pause panels hang from this canvas beside the driving interface, not inside
    // it, so hiding the interface leaves them usable.
    stage.canvas = &canvas;
    GameObject& hud = ui::panel(s, canvas, "GameplayCanvas", Color::clear());
    stage.hud = &hud;
    gm.gameplayCanvas = Obj(hud);
    GameObject& wallet = ui::box(s, hud, "Wallet", {-760, 470}, {360, 90});
    ui::themed(wallet.addComponent<sd::Image>(), Color(0, 0, 0, 0.45f));
    ui::icon(s, wallet, "CoinIcon", {-130, 0}, 60, ui::Icon::Coin).raycastTarget = false;
    auto& coins = ui::label(s, wallet, "Coins", {40, 0}, {260, 90}, "0", 56, ui::kGold);
    // The balance from the start; the car's handler rewrites it at every coin.
    coins.gameObject().addComponent<cashUpdate>().CashText = sd::Ref<sd::Text>(&coins);
    // The controller and the balance component share this one label; a replacement has to be wired
    // to both.
    gm.gameCoins = sd::Ref<sd::Text>(&coins);
    s.create("GamePlayDataManager").addComponent<GamePlayDataManager>();
    pauseButton(s, hud, {880, 470}, {120, 100}, gm, "Pause");
    ui::speedReadout(s, hud, {0, -470});
    ui::button(s, hud, "NosButton", {560, -380}, {200, 160}, "BOOST", &gm, "carNos", kOrange);

    // Nested in the driving interface, so it disappears with it, yet it has its own field so the
    // controller can also switch the pedals and hint separately.
    GameObject& controls = ui::panel(s, hud, "RccCanvas", Color::clear());
    gm.RccCanvas = Obj(controls);
    touchPedals(s, controls, {-800, -330}, {-590, -330}, 180);  // for the mouse and touch
    ui::label(s, controls, "Hint", {-620, -490}, {640, 60}, "Arrows or WASD to drive, Shift to boost", 30,
              Color(1, 1, 1, 0.75f));

    // Result and pause panels: they do not stop time, so the level-end camera keeps turning.
    GameObject& complete = ui::panel(s, canvas, "LevelCompletePanel", kPanel, false);
    gm.levelCompletePanel = Obj(complete);
    ui::label(s, complete, "Title", {0, 300}, {1100, 140}, "Level Complete!", 100, ui::kGold);
    ui::label(s, complete, "CashCaption", {-130, 90}, {300, 90}, "Cash", 56);
    gm.levelCompleteText = sd::Ref<sd::Text>(
        &ui::label(s, complete, "Cash", {120, 90}, {360, 90}, "0", 64, ui::kGold));
    // The first pair is the first button's place and the second the step to the next: x = 380, 0,
    // -380, so Next is on the right. Buttons 320 wide leave gaps of 60.
    panelButtons(s, complete, gm, {380, -200}, {-380, 0}, {320, 120},
                 {{"Next", "Next", "NextBtn", kGreen},
                  {"Restart", "Restart", "Restart"},
                  {"MainMenu", "Menu", "MainMenu", ui::kPrimary, true}});

    GameObject& failed = ui::panel(s, canvas, "LevelFailedPanel", kPanel, false);
    gm.levelFailedPanel = Obj(failed);
    ui::label(s, failed, "Title", {0, 300}, {1100, 140}, endless ? "Run Over" : "Level Failed", 100,
              Color(1, 0.4f, 0.3f));
    ui::label(s, failed, "Hint", {0, 120}, {1300, 80}, "Your coins are safe: they were paid as you picked them up.",
              40);
    panelButtons(s, failed, gm, {200, -200}, {-400, 0}, {320, 120},
                 {{"Restart", "Retry", "Restart", kGreen},
                  {"MainMenu", "Menu", "MainMenu", ui::kPrimary, true}});
    // This button calls the retry component on the panel itself, not the controller as the two
    // buttons above it do.
    auto& retry = failed.addComponent<CheckpointRetry>();
    auto& fromCheckpoint = ui::button(s, failed, "FromCheckpoint", {0, -360}, {520, 110},
                                      "From the checkpoint", &retry, "Retry", kOrange);
    retry.retryButton = Obj(fromCheckpoint.gameObject());

    GameObject& pause = ui::panel(s, canvas, "PausePanel", kPanel, false);
    gm.PausePanel = Obj(pause);
    ui::label(s, pause, "Title", {0, 300}, {900, 140}, "Paused", 100);
    // Here the step is vertical: y = 60, -90, -240, with gaps of 30 between buttons 120 high.
    panelButtons(s, pause, gm, {0, 60}, {0, -150}, {400, 120},
                 {{"Resume", "Resume", "Resume", kGreen},
                  {"Restart", "Restart", "Restart"},
                  {"MainMenu", "Menu", "MainMenu", ui::kPrimary, true}});

    // The revive panel is part of the scene's layout but no operation opens it.
    GameObject& revive = ui::panel(s, canvas, "RevivePanel", kPanel, false);
    gm.revivePanel = Obj(revive);
    gm.countDown =
        sd::Ref<sd::Text>(&ui::label(s, revive, "CountDown", {0, 0}, {300, 200}, "", 140));
    return stage;
}

}  // namespace content::classic
