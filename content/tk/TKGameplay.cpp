#include "content/tk/TKGameplay.h"

#include <string>

#include "content/looks/Surfaces.h"
#include "content/Stage.h"
#include "content/drift/DriftSystem.h"
#include "content/front/AdMediator.h"
#include "content/front/FrontLook.h"
#include "content/front/GameplayPanels.h"
#include "content/garage/CarParts.h"
#include "content/models/Models.h"
#include "content/tk/Cars.h"
#include "content/tk/EndlessPieces.h"
#include "content/tk/StuntLevels.h"
#include "content/tk/StuntScenery.h"
#include "content/tk/WorldSafety.h"
#include "content/ui/Caption.h"
#include "content/ui/UiBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/car/CarComponents.h"
#include "platform/car/SpeedDisplay.h"
#include "platform/car/TouchControl.h"
#include "platform/look/Animation.h"
#include "platform/look/Animator.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/Material.h"
#include "platform/look/PostProcessVolume.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "platform/traffic/Traffic.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/window/camera/ChaseCamera.h"
#include "play/Custom.h"
#include "play/StuntMedalPanel.h"
#include "play/TK_GameController.h"
#include "play/levelcomplete.h"
#include "play/levelfailed.h"
#include "settings/Controls.h"
#include "track/DownForce.h"
#include "track/GameTriggers.h"
#include "track/KillPlane.h"
#include "track/RespawnCounter.h"
#include "track/StuntObstacle.h"
#include "track/collisiondetection.h"
#include "track/jump.h"
#include "track/noscontroller.h"

namespace content {

using sd::Color;
using sd::GameObject;
using sd::Quat;
using sd::Vec2;
using sd::Vec3;
using Obj = sd::Ref<GameObject>;

namespace {

constexpr Color kPanel = ui::kDimColor;
// The result panels come up while the car is still falling or sliding, with the HUD under
// them: a darker dim and an opaque card keep the result readable over that.
constexpr Color kResultDim{0, 0, 0, 0.8f};
constexpr Color kResultCard{ui::kCardColor.r, ui::kCardColor.g, ui::kCardColor.b, 1};
constexpr Color kBanner{0.05f, 0.3f, 0.1f, 0.9f};
constexpr Color kRed{0.45f, 0.05f, 0.05f, 0.9f};

void solid(GameObject& g, sd::MeshShape shape, Vec3 size, Color c, bool collide = true) {
    auto& r = g.addComponent<sd::Renderer>();
    r.shape = shape;
    r.size = size;
    r.setSharedMaterial(looks::surfaceByName(std::make_shared<sd::Material>(g.name, c)));
    if (collide) g.addComponent<sd::BoxCollider>().size = size;
}

// ---- The free-roam map: a square road loop round a lake, used by car attack and the test drive.
struct FreeRoam {
    GameObject* root;
    GameObject* attackStart;
    GameObject* driveStart;
    std::vector<Vec3> loop;
};

FreeRoam buildFreeRoam(sd::Scene& s) {
    FreeRoam m;
    GameObject& root = s.create("FreeRoam");
    m.root = &root;
    // The ground in tiles: the wheels' rays find moderate boxes more reliably than one huge one.
    for (int ix = -4; ix <= 4; ++ix)
        for (int iz = -4; iz <= 4; ++iz) {
            GameObject& tile = at(s, &root, "Ground", {ix * 100.0f, -0.5f, iz * 100.0f});
            solid(tile, sd::MeshShape::Box, {100, 1, 100}, {0.28f, 0.5f, 0.22f});
        }
    const float half = 200;
    const float w = 14;
    // Each side of the loop in 50 m pieces: long thin boxes make the wheels' rays unreliable
    // far from their centre.
    const float piece = 50;
    const int pieces = static_cast<int>((2 * half + w) / piece) + 1;
    for (int i = 0; i < 4; ++i) {
        bool alongZ = i % 2 == 0;
        float sign = i < 2 ? 1.0f : -1.0f;
        for (int k = 0; k < pieces; ++k) {
            float along = -half - w * 0.5f + piece * (static_cast<float>(k) + 0.5f);
            Vec3 pos = alongZ ? Vec3{sign * half, -0.4f, along} : Vec3{along, -0.4f, sign * half};
            Vec3 size = alongZ ? Vec3{w, 1.0f, piece} : Vec3{piece, 1.0f, w};
            GameObject& road = at(s, &root, "Road " + std::to_string(i + 1) + "." + std::to_string(k + 1), pos);
            solid(road, sd::MeshShape::Box, size, {0.2f, 0.2f, 0.23f});
            GameObject& lines = at(s, &road, "Markings", {}, alongZ ? 0.0f : 90.0f);
            models::roadMarkings(s, lines, w, piece, 1.0f, false, true, false);
        }
    }
    // The lake in the middle: driving into it ends the run.
    GameObject& lake = at(s, &root, "Lake", {0, -0.3f, 0});
    lake.tag = "Water";
    lake.layer = 4;
    models::lake(s, &lake, {0, 0.38f, 0}, 220, 220, false, {0.05f, 0.22f, 0.36f}, 6);
    auto& water = lake.addComponent<sd::BoxCollider>();
    water.size = {220, 2, 220};
    water.isTrigger = true;
    // Blocks of houses outside the loop.
    for (int i = 0; i < 12; ++i) {
        float ang = static_cast<float>(i) * 30.0f * sd::kDeg2Rad;
        Vec3 p{std::cos(ang) * 290, 10, std::sin(ang) * 290};
        GameObject& house = at(s, &root, "House " + std::to_string(i + 1), p);
        house.addComponent<sd::BoxCollider>().size = {30, 20, 30};
        models::BuildingStyle style;
        style.width = style.depth = 30;
        style.floors = 5 + i % 3;
        static constexpr Color walls[] = {{0.8f, 0.74f, 0.64f}, {0.62f, 0.66f, 0.72f}, {0.78f, 0.55f, 0.45f}};
        style.wall = walls[i % 3];
        // Facing the road loop.
        models::building(s, &house, {0, -10, 0}, 270.0f - static_cast<float>(i) * 30.0f, style);
    }
    // Trees and street lights between the loop and the houses.
    for (int i = 0; i < 20; ++i) {
        float ang = (static_cast<float>(i) * 18.0f + 9.0f) * sd::kDeg2Rad;
        float r = 238.0f + static_cast<float>(i % 3) * 9.0f;
        models::tree(s, &root, {std::cos(ang) * r, 0, std::sin(ang) * r}, 7.0f + static_cast<float>(i % 4),
                     i % 2 ? models::TreeKind::Round : models::TreeKind::Pine);
    }
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) {
            float along = -150.0f + 100.0f * static_cast<float>(k);
            float out = half + w * 0.5f + 1.5f;
            Vec3 p = i == 0 ? Vec3{out, 0, along} : i == 1 ? Vec3{-out, 0, along} : i == 2 ? Vec3{along, 0, out} : Vec3{along, 0, -out};
            float yaw = i == 0 ? 270.0f : i == 1 ? 90.0f : i == 2 ? 180.0f : 0.0f;  // the arm over the road
            models::streetLight(s, &root, p, yaw, 8);
        }
    // The traffic loop, clockwise, on the right-hand lane.
    const float lane = half - 3;
    m.loop = {{lane, 0.5f, -lane}, {lane, 0.5f, 0}, {lane, 0.5f, lane}, {0, 0.5f, lane},
              {-lane, 0.5f, lane}, {-lane, 0.5f, 0}, {-lane, 0.5f, -lane}, {0, 0.5f, -lane}};
    m.attackStart = &at(s, &root, "AttackStart", {half, 1.0f, -150}, 0);
    m.driveStart = &at(s, &root, "DriveStart", {-half, 1.0f, 150}, 180);
    return m;
}

// A traffic car in the layout the car-attack hit detector expects.
GameObject& buildTrafficCar(sd::Scene& s, const std::string& name, Color paint) {
    GameObject& car = sd::makeTrafficCar(s, name, true);
    car.layer = s.engine().layer("Traffic AI");
    car.addComponent<collisiondetection>();
    GameObject& model = s.create("Model", car);
    models::CarStyle style;
    style.length = 4.2f;
    style.lightBar = name == "PoliceCar";
    GameObject& body = models::carBody(s, model, style, std::make_shared<sd::Material>("Paint", paint));
    // The wreck's smoke is the body's second child, where the hit detector looks for it.
    models::part(s, body, "WreckSmoke", sd::MeshShape::Sphere, {0, 1.6f, 0}, {2.6f, 1.8f, 3.2f},
                 {models::mat("Smoke", {0.12f, 0.12f, 0.13f, 0.7f})})
        .setActive(false);
    models::wheels(s, car, {});
    GameObject& bubble = at(s, &car, "Bubble", {0, 2.2f, 0});
    models::part(s, bubble, "Angry", sd::MeshShape::Sphere, {}, {0.9f, 0.9f, 0.9f},
                 {models::mat("Angry", {0.95f, 0.25f, 0.1f}, {0.6f, 0.12f, 0.04f})})
        .setActive(false);
    return car;
}

// A count in the HUD's top left corner with its CAPTION under it; the caption shows only while
// the count does.
sd::Text& hudCount(sd::Scene& s, GameObject& hud, const std::string& name, const std::string& caption) {
    GameObject& box = ui::box(s, hud, name, {-780, 470}, {300, 100});
    auto& count = box.addComponent<sd::Text>();
    count.fontSize = 56;
    count.color = Color::white();
    count.alignment = sd::TextAnchor::MiddleCenter;
    count.raycastTarget = false;
    auto& under = ui::label(s, box, "Caption", {0, -62}, {300, 40}, caption, 30);
    under.color = ui::kCaption;
    under.gameObject().addComponent<ui::Caption>().value = sd::Ref<sd::Text>(&count);
    return count;
}

// The stunt environment: sky decor around the floating roads.
GameObject& buildStuntEnvironment(sd::Scene& s) {
    GameObject& env = s.create("StuntEnvironment");
    for (int i = 0; i < 16; ++i) {
        float a = static_cast<float>(i) * 22.5f * sd::kDeg2Rad;
        float r = 250.0f + static_cast<float>(i % 3) * 80.0f;
        GameObject& cloud = at(s, &env, "Cloud " + std::to_string(i + 1),
                               {std::cos(a) * r, 30.0f + static_cast<float>(i % 4) * 15.0f, 400 + std::sin(a) * r});
        solid(cloud, sd::MeshShape::Sphere, {60, 18, 40}, {0.97f, 0.97f, 1.0f}, false);
    }
    dressStuntSky(s, env);
    env.setActive(false);
    return env;
}

// The medal part of a stunt level's panel on PARENT: the medal icon with its name and the time
// line at MEDALAT, the captioned list of targets at TARGETSAT.
StuntMedalPanel& medalPanel(sd::Scene& s, GameObject& parent, Vec2 medalAt, Vec2 targetsAt) {
    auto& panel = parent.addComponent<StuntMedalPanel>();
    auto& icon = ui::icon(s, parent, "MedalIcon", medalAt, 110, ui::Icon::Coin);
    icon.gameObject().setActive(false);
    panel.medalIcon = sd::Ref<sd::Image>(&icon);
    panel.medal = sd::Ref<sd::Text>(
        &ui::label(s, parent, "Medal", medalAt + Vec2{0, -90}, {380, 60}, "", ui::kBodyText));
    panel.time = sd::Ref<sd::Text>(&ui::label(s, parent, "MedalTime", medalAt + Vec2{0, -170},
                                              {380, 100}, "", ui::kSmallText));
    ui::label(s, parent, "TargetsCaption", targetsAt + Vec2{0, 80}, {380, 50}, "Medal times",
              ui::kSmallText)
        .color = ui::kCaption;
    panel.targets = sd::Ref<sd::Text>(
        &ui::label(s, parent, "Targets", targetsAt + Vec2{0, -50}, {380, 200}, "", ui::kSmallText));
    return panel;
}

}  // namespace

void buildTKGameplay(sd::Scene& s) {
    sd::Engine& engine = s.engine();

    addAdMediator(s);

    // ---- Controllers: the level controller starts first, then the run controller. ----------
    auto& gc = controllerObject<TK_GameController>(s, "GameManager");
    auto& run = controllerObject<Custom>(s, "Custom");

    // ---- Light, camera, effects. ----------------------------------------------------------
    auto& sunLight = directionalLight(s, "Directional Light", {0, 100, 0}, Quat::euler(50, -30, 0), 1.1f);
    sunLight.shadows = true;
    GameObject& sun = sunLight.gameObject();
    GameObject& otherLight =
        directionalLight(s, "OtherLight", {0, 80, 0}, Quat::euler(35, 120, 0), 0.35f).gameObject();
    GameObject& driftLight =
        directionalLight(s, "DriftLight", {0, 60, 0}, Quat::euler(60, 0, 0), 1, Color(1.0f, 0.85f, 0.7f))
            .gameObject();
    driftLight.setActive(false);

    // Roads in the sky: a blue sky all round, paler towards the ground far below.
    auto& look = engine.service<sd::RenderSettings>();
    auto sky = skyMaterial("Sky", Color(0.22f, 0.46f, 0.9f), Color(0.62f, 0.76f, 0.95f), 1.05f);
    sky->setColor("_HorizonColor", Color(0.8f, 0.88f, 0.97f));
    look.setSkybox(sky);
    // The far islands melt into the haze of the horizon.
    look.setFog({true, Color(0.8f, 0.88f, 0.97f), 0.0009f});
    look.setAmbientLight(Color(197 / 255.0f, 197 / 255.0f, 197 / 255.0f, 0));

    // The chase camera follows the player's car; "zoomOut" eases it back.
    GameObject& cam = chaseCamera(s, {0, kSkyHeight + 4, -8}, 60, 9.0f, 3.2f, true);
    auto& post = postProcess(s);

    // ---- Environments. -----------------------------------------------------------------
    FreeRoam map = buildFreeRoam(s);
    GameObject& stuntEnv = buildStuntEnvironment(s);
    addWorldSafety(s, *map.root);

    // ---- Cars: ten templates by "carnum", each with its trigger handler. --------------------
    for (int i = 0; i < 10; ++i) {
        GameObject& car = buildCarTemplate(s, i, [](GameObject& c) {
            markGameplayCar(c);  // shows the stored spoiler, tyres and paint when it spawns
            c.addComponent<GameTriggers>();
            c.addComponent<jump>();
        });
        gc.players.emplace_back(&car);
    }

    // ---- Stunt levels, drift environments, traffic. ------------------------------------
    LevelHooks hooks;
    hooks.downForce = [](GameObject& zone, float g) { zone.addComponent<DownForce>().gravityValue = g; };
    hooks.killPlane = [](GameObject& plane) { plane.addComponent<KillPlane>(); };
    hooks.obstacle = [](GameObject& obstacle, const ObstacleMotion& motion) {
        auto& body = obstacle.addComponent<sd::Rigidbody>();
        body.setMass(5000);
        body.setKinematic(true);
        auto& mover = obstacle.addComponent<StuntObstacle>();
        mover.spin = motion.spin;
        mover.amplitude = motion.amplitude;
        mover.period = motion.period;
        mover.phase = motion.phase;
    };
    hooks.endless = [&s, &hooks](GameObject& level) { addEndlessTrack(s, level, hooks); };
    auto recipes = stuntLevelRecipes();
    for (size_t i = 0; i < recipes.size(); ++i) {
        GameObject& level = buildStuntLevel(s, static_cast<int>(i), recipes[i], i + 1 == recipes.size(), hooks);
        run.Levels.emplace_back(&level);
    }
    GameObject& trafficA = buildTrafficCar(s, "TrafficCar A", {0.8f, 0.8f, 0.2f});
    GameObject& trafficB = buildTrafficCar(s, "TrafficCar B", {0.3f, 0.3f, 0.8f});
    GameObject& its1 = trafficSystem(s, nullptr, "TrafficSystem 1", map.loop, trafficA, {8, false, 0.95f, 150});
    GameObject& its2 = trafficSystem(s, nullptr, "TrafficSystem 2", map.loop, trafficB, {8, true, 0.95f, 150});

    // The level records of the level controller: one per level the next button can reach.
    GameObject& slots = s.create("LevelSlots");
    for (int i = 0; i < 30; ++i) {
        Level_Data d;
        GameObject& slot = s.create("Level Slot " + std::to_string(i + 1), slots);
        d.LevelObject = Obj(slot);
        d.SpawnPoint = Obj(*map.attackStart);
        d.Objectives = "Reach the finish";
        gc.levels.push_back(d);
    }

    // ---- Sounds. -------------------------------------------------------------------------
    GameObject& sounds = s.create("Sounds");
    auto& coinsa = s.create("Coins", sounds).addComponent<sd::AudioSource>();
    coinsa.playOnAwake = false;
    auto& positions = s.create("Positions", sounds).addComponent<sd::AudioSource>();
    positions.playOnAwake = false;
    run.coinsa = sd::Ref<sd::AudioSource>(&coinsa);
    run.positions = sd::Ref<sd::AudioSource>(&positions);
    run.coinssound = sd::AudioClip("coin", 0.4f);
    run.positionsound = sd::AudioClip("savepoint", 0.8f);
    run.Explosion = sd::AudioClip("explosion", 1.5f);
    run.Helicopter = sd::AudioClip("helicopter", 3.0f);

    // ---- The driving interface. ---------------------------------------------------------
    GameObject& canvas = ui::canvas(s);
    GameObject& hud = ui::panel(s, canvas, "HUD", Color::clear());
    ui::speedReadout(s, hud, {0, -470});
    GameObject& levelsText = ui::box(s, hud, "LevelTitle", {0, 470}, {600, 100});
    ui::label(s, levelsText, "Text", {0, 0}, {600, 100}, "Level 1", 60);
    levelsText.setActive(false);
    // The back key while driving pauses the run.
    GameObject& pause =
        ui::goesBack(ui::button(s, hud, "Pause", {880, 470}, {110, 100}, "II", &gc, "gamePause", ui::kQuiet)).gameObject();
    GameObject& clock = ui::label(s, hud, "TestDriveClock", {0, 470}, {300, 100}, "00:50", 64).gameObject();
    clock.setActive(false);
    run.time = sd::Ref<sd::Text>(clock.getComponent<sd::Text>());
    GameObject& attacks = hudCount(s, hud, "AttacksLeft", "cars to ram").gameObject();
    // The respawns a stunt run has left, where car attack shows its count.
    sd::Text& respawns = hudCount(s, hud, "RespawnsLeft", "respawns left");
    respawns.gameObject().addComponent<RespawnCounter>().label = sd::Ref<sd::Text>(&respawns);
    GameObject& levelButton = ui::button(s, hud, "Levels", {-880, 340}, {140, 90}, "Menu", &gc, "mainMenu").gameObject();
    levelButton.setActive(false);
    GameObject& redeem = ui::button(s, hud, "Redeem", {-880, 220}, {140, 90}, "Car 7", &run, "jump_to").gameObject();
    redeem.setActive(false);
    GameObject& respawnButton =
        ui::button(s, hud, "Respawn", {-880, 100}, {140, 90}, "Respawn", &run, "respawner").gameObject();
    respawnButton.setActive(false);

    // Driving controls: hidden during the intro.
    GameObject& controls = ui::panel(s, hud, "Controls", Color::clear());
    GameObject& buttons = ui::panel(s, controls, "ControlButtons", Color::clear());
    GameObject& gas = gasPedal(s, buttons, {820, -330}, {180, 240});
    // Steering and brake for the mouse and touch; the steering pair shows with the touch-buttons
    // scheme, the wheel or the tilt bar with the others (front::addDrivingControls).
    ui::touchControl(s, buttons, "SteerLeft", {-800, -380}, {190, 190}, "◀", sd::TouchKind::Left);
    ui::touchControl(s, buttons, "SteerRight", {-580, -380}, {190, 190}, "▶", sd::TouchKind::Right);
    ui::touchControl(s, buttons, "Brake", {820, -90}, {180, 150}, "BRAKE", sd::TouchKind::Brake);
    // The boost button: held down it boosts; its gauge is the filled image inside.
    GameObject& nosHost = s.create("NOSController");
    auto& nos = nosHost.addComponent<noscontroller>();
    GameObject& nosButton =
        boostButton(s, buttons, nos, {{600, -400}, 170, -62, {130, 22}, {150, 80}, 44}, cam, gas, post);
    gc.nosbutton = Obj(nosButton);
    // The three quick control-scheme buttons, in the settings' order and names; the label under
    // them names the one in play (front::addDrivingControls).
    auto& schemes = buttons.addComponent<Controls>();
    ui::button(s, buttons, "Arrows", {430, 470}, {140, 70}, "Buttons", &schemes, "arrow_controller",
               ui::kQuiet);
    ui::button(s, buttons, "Steering", {580, 470}, {140, 70}, "Wheel", &schemes,
               "stering_controller", ui::kQuiet);
    ui::button(s, buttons, "Tilt", {730, 470}, {140, 70}, "Tilt", &schemes, "tilt_controller",
               ui::kQuiet);
    front::addDrivingControls(s, buttons);  // the wheel and the tilt bar; which controls show

    // Intro overlay of the stunt levels with its skip button.
    GameObject& intro = ui::panel(s, canvas, "StuntIntro", Color::clear(), false);
    ui::label(s, intro, "GetReady", {0, 300}, {900, 140}, "Get ready!", 90);
    // The level's medal targets and the saved best, at the side of the fly-over.
    GameObject& introMedals = ui::box(s, intro, "Medals", {720, 100}, {420, 600});
    ui::themed(introMedals.addComponent<sd::Image>(), Color(0.07f, 0.11f, 0.22f, 0.8f));
    medalPanel(s, introMedals, {0, 220}, {0, -130});
    // The pause button waits for the intro's end; until then the back key skips the intro.
    auto& skip =
        ui::goesBack(ui::button(s, canvas, "SkipIntro", {800, -450}, {260, 100}, "Skip", &run, "skipanimation", ui::kQuiet));
    skip.gameObject().setActive(false);

    // Banners.
    GameObject& completeText = ui::box(s, canvas, "LevelCompleteBanner", {0, 200}, {1000, 160});
    ui::themed(completeText.addComponent<sd::Image>(), kBanner);
    ui::label(s, completeText, "Text", {0, 0}, {1000, 160}, "Level Complete!", 90);
    completeText.setActive(false);
    GameObject& failedText = ui::box(s, canvas, "LevelFailedBanner", {0, 200}, {1000, 160});
    ui::themed(failedText.addComponent<sd::Image>(), kRed);
    ui::label(s, failedText, "Text", {0, 0}, {1000, 160}, "Level Failed", 90);
    failedText.setActive(false);
    GameObject& objective = ui::box(s, canvas, "Objective", {0, 320}, {1400, 140});
    ui::themed(objective.addComponent<sd::Image>(), ui::kCardColor);
    GameObject& objectiveInner = ui::box(s, objective, "Inner", {0, 0}, {1400, 140});
    ui::label(s, objectiveInner, "Text", {0, 0}, {1400, 140}, "", 52);
    objective.setActive(false);
    GameObject& infiniteObjective = ui::box(s, canvas, "InfiniteObjective", {0, 320}, {1400, 140});
    ui::label(s, infiniteObjective, "Text", {0, 0}, {1400, 140}, "Reach the end of the endless track!", 52);
    infiniteObjective.setActive(false);
    GameObject& attackDone = ui::box(s, canvas, "AttackComplete", {0, 200}, {1200, 160});
    ui::label(s, attackDone, "Text", {0, 0}, {1200, 160}, "Attack complete! A new car is yours.", 64);
    attackDone.setActive(false);

    // The complete dialogue with its panel.
    GameObject& complete = ui::panel(s, canvas, "LevelComplete", kResultDim, false);
    auto& lc = complete.addComponent<levelcomplete>();
    ui::card(s, complete, "Card", {0, -10}, {1300, 980}, kResultCard);
    ui::label(s, complete, "Title", {0, 390}, {900, 120}, "Level Complete", ui::kTitleText);
    // Three star places, each an empty outline with its gold star over it; the panel shows as
    // many gold stars as the run earned.
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{-220.0f + 220.0f * static_cast<float>(i), 220};
        const std::string name = "Star " + std::to_string(i + 1);
        ui::icon(s, complete, name + " Place", at, 180, ui::Icon::Star, Color(1, 1, 1, 0.18f));
        auto& star = ui::icon(s, complete, name, at, 180, ui::Icon::Star);
        star.gameObject().setActive(false);
        lc.stars.emplace_back(&star.gameObject());
    }
    ui::label(s, complete, "CoinsCaption", {0, 115}, {800, 50}, "Coins collected", ui::kSmallText).color = ui::kCaption;
    auto& collected =
        ui::iconCount(s, complete, "CoinsCollected", "CoinsIcon", {0, 65}, 56, ui::Icon::Coin, {360, 80}, 56);
    lc.coinsCollected = sd::Ref<sd::Text>(&collected);
    ui::label(s, complete, "RewardCaption", {0, 5}, {800, 50}, "Reward", ui::kSmallText).color = ui::kCaption;
    auto& reward = ui::iconCount(s, complete, "Reward", "RewardIcon", {0, -55}, 70, ui::Icon::Coin, {340, 100}, 72);
    reward.color = ui::kGold;
    lc.levelcomCoins = sd::Ref<sd::Text>(&reward);
    // The medal the run won beside the stars, the level's targets on the other side.
    medalPanel(s, complete, {-470, 230}, {470, 200});
    // How the run compares with the level's best run (filled in when the run ends).
    ui::label(s, complete, "BestRun", {0, -150}, {1100, 70}, "", 46).color = ui::kGold;
    GameObject& rewardCoins = ui::box(s, complete, "RewardCoins", {0, -140}, {600, 80});
    auto& rewardLabel = ui::label(s, rewardCoins, "Text", {0, 0}, {600, 80}, "", 48);
    GameObject& rewardGems = ui::box(s, complete, "RewardGems", {0, -210}, {600, 80});
    auto& gemLabel = ui::label(s, rewardGems, "Text", {0, 0}, {600, 80}, "", 48);
    ui::button(s, complete, "Next", {360, -380}, {300, 110}, "Next", &gc, "NextBtn", ui::kGo);
    ui::button(s, complete, "Restart", {0, -380}, {300, 110}, "Restart", &gc, "restart", ui::kQuiet);
    ui::goesBack(ui::button(s, complete, "MainMenu", {-360, -380}, {300, 110}, "Menu", &gc, "mainMenu", ui::kQuiet));
    GameObject& doubleCash =
        ui::button(s, complete, "DoubleCash", {0, -250}, {480, 100}, "Double Cash", &lc, "double_coins", ui::kWarn)
            .gameObject();
    // The level records pay no level reward here, so the level controller's own double-reward
    // button would pay nothing: the panel offers the one doubling above, and the controller's
    // button slot holds an empty, hidden object.
    GameObject& doubleReward = ui::box(s, complete, "DoubleReward", {600, -270}, {300, 100});
    doubleReward.setActive(false);

    // The failed dialogue with its panel.
    GameObject& failed = ui::panel(s, canvas, "LevelFailed", kResultDim, false);
    auto& lf = failed.addComponent<levelfailed>();
    ui::card(s, failed, "Card", {0, -10}, {1000, 980}, kResultCard);
    ui::label(s, failed, "Title", {0, 390}, {900, 120}, "Level Failed", ui::kTitleText);
    ui::label(s, failed, "CoinsCaption", {0, 190}, {800, 50}, "Coins collected", ui::kSmallText).color = ui::kCaption;
    auto& failCoins = ui::iconCount(s, failed, "Coins", "CoinsIcon", {0, 110}, 70, ui::Icon::Coin, {340, 110}, 72);
    failCoins.color = ui::kGold;
    lf.levelfailecoins = sd::Ref<sd::Text>(&failCoins);
    lf.doubleButton =
        sd::Ref<GameObject>(&ui::button(s, failed, "DoubleCash", {0, -60}, {480, 100},
                                        "Double Cash", &lf, "double_coins1", ui::kWarn)
                                 .gameObject());
    ui::button(s, failed, "Skip", {0, -190}, {480, 100}, "Skip Level", &lf, "skip_level");
    ui::button(s, failed, "Restart", {200, -380}, {300, 110}, "Restart", &gc, "restart", ui::kGo);
    ui::goesBack(ui::button(s, failed, "MainMenu", {-200, -380}, {300, 110}, "Menu", &gc, "mainMenu", ui::kQuiet));

    // The continue offer: child 0 / child 1 is the countdown label.
    GameObject& cont = ui::panel(s, canvas, "ContinueOffer", kPanel, false);
    GameObject& contInner = ui::box(s, cont, "Inner", {0, 0}, {900, 660});
    ui::themed(contInner.addComponent<sd::Image>(), ui::kCardColor);
    ui::label(s, contInner, "Title", {0, 220}, {900, 120}, "Continue?", 80);
    ui::label(s, contInner, "Countdown", {0, 70}, {300, 160}, "3", 120).color = ui::kGold;
    ui::button(s, cont, "WatchVideo", {0, -110}, {520, 110}, "Watch a video", &run, "continuead", ui::kGo);
    // Declining ends the run now instead of waiting out the countdown.
    ui::goesBack(ui::button(s, cont, "NoThanks", {0, -240}, {360, 90}, "No thanks", &run, "continuefunc", ui::kQuiet));

    // Drift failure, endless success, pause and loading.
    GameObject& driftFail = ui::panel(s, canvas, "DriftFailed", kRed, false);
    ui::card(s, driftFail, "Card", {0, 0}, {1000, 800});
    ui::label(s, driftFail, "Title", {0, 250}, {900, 120}, "Splash! Run over", 80);
    ui::button(s, driftFail, "Restart", {200, -300}, {300, 110}, "Restart", &gc, "restart");
    ui::goesBack(ui::button(s, driftFail, "MainMenu", {-200, -300}, {300, 110}, "Menu", &gc, "mainMenu"));
    GameObject& infinite = ui::panel(s, canvas, "InfiniteComplete", kBanner, false);
    auto& anim = infinite.addComponent<sd::Animation>();
    anim.playAutomatically = false;
    ui::card(s, infinite, "Card", {0, -20}, {1300, 800});
    ui::label(s, infinite, "Title", {0, 150}, {1200, 200}, "Endless track conquered!\nCar unlocked.", 70);
    ui::goesBack(ui::button(s, infinite, "MainMenu", {0, -300}, {320, 110}, "Menu", &gc, "mainMenu"));
    GameObject& pauseMenu = ui::panel(s, canvas, "PauseMenu", kPanel, false);
    front::fillPauseMenu(s, pauseMenu, gc);
    GameObject& loading = front::loadingOverlay(s, canvas, "LoadingScreen", false);
    GameObject& timerBox = ui::box(s, canvas, "LevelTimer", {0, 400}, {300, 90});
    auto& timerText = ui::label(s, timerBox, "Text", {0, 0}, {300, 90}, "", 60);
    timerBox.setActive(false);
    GameObject& objectivePanel = ui::box(s, canvas, "ObjectivePanel", {0, 0}, {1200, 300});
    auto& objectiveText = ui::label(s, objectivePanel, "Text", {0, 0}, {1200, 300}, "", 56);
    objectivePanel.setActive(false);

    // ---- Wiring: the level controller. --------------------------------------------------
    auto& dlg = gc.Game_Elements;
    dlg.levelCompleteText = Obj(completeText);
    dlg.LevelComplete = Obj(complete);
    dlg.levelFailedText = Obj(failedText);
    dlg.LevelFailed = Obj(failed);
    dlg.levelCompleteGem = sd::Ref<sd::Text>(&gemLabel);
    dlg.levelCompleteReward = sd::Ref<sd::Text>(&rewardLabel);
    dlg.gameCompleteRewardCoinsObj = Obj(rewardCoins);
    dlg.gameCompleteRewardGemsObj = Obj(rewardGems);
    dlg.doubleRewardBtn = Obj(doubleReward);
    dlg.PauseMenu = Obj(pauseMenu);
    dlg.LoadingScreen = Obj(loading);
    dlg.Timer = Obj(timerBox);
    dlg.Timer_txt = sd::Ref<sd::Text>(&timerText);
    dlg.objectivePanel = Obj(objectivePanel);
    dlg.objectiveText = sd::Ref<sd::Text>(&objectiveText);
    gc.MainMenu = Scenes::TK_MainMenu;
    gc.PreviousScene = Scenes::TK_LevelSelection;

    // ---- Wiring: the run controller. ----------------------------------------------------
    run.otherlight = Obj(otherLight);
    run._1stmodelight = Obj(driftLight);
    run.attackscount = Obj(attacks);
    run.infiniteObjective = Obj(infiniteObjective);
    run.objectiveUI = Obj(objective);
    run.attackcomplUI = Obj(attackDone);
    run.respawnbutton = Obj(respawnButton);
    run.continuebutton = Obj(cont);
    run.infinite_screen = Obj(infinite);
    run.its1 = Obj(its1);
    run.its2 = Obj(its2);
    run.levelfailed1 = Obj(driftFail);
    run.car_pos = Obj(*map.attackStart);
    run.env_other_mode = Obj(*map.root);
    run.env_stunts_mode = Obj(stuntEnv);
    run.stuntTimer = Obj(intro);
    run.ControlObject = Obj(controls);
    run.LevelCompleteDialogue = Obj(complete);
    run.LevelFailDG = Obj(failed);
    run.double_cash_btn = Obj(doubleCash);
    run.dlight = Obj(sun);
    run.controlbuttons = Obj(buttons);
    run.carpos_1 = Obj(*map.driveStart);
    run.levelbutton = Obj(levelButton);
    run.reeedembutton = Obj(redeem);
    run.levelstext = Obj(levelsText);
    run.pause_button = Obj(pause);
    run.animskipbutton = sd::Ref<sd::Button>(&skip);
    for (int i = 0; i < 3; ++i) run.PolicePositions.emplace_back(&at(s, map.root, "PoliceSpot " + std::to_string(i + 1),
                                                                      {200.0f * (i - 1), 1, 210}));
    run.policeCar = Obj(buildTrafficCar(s, "PoliceCar", {0.05f, 0.05f, 0.3f}));

    // The drift tracks, the drift score counter with its labels and the drift result panel.
    addDriftContent(s, {run, gc, canvas, hud, its1});
}

}  // namespace content
