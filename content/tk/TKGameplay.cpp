#include "content/tk/TKGameplay.h"

#include <memory>
#include <string>

#include "content/Names.h"
#include "content/Stage.h"
#include "content/StagePanels.h"
#include "content/drift/DriftSystem.h"
#include "content/editor/TestDriveReturn.h"
#include "content/front/FrontLook.h"
#include "content/front/GameplayPanels.h"
#include "content/garage/CarParts.h"
#include "content/looks/Surfaces.h"
#include "content/models/Models.h"
#include "content/tk/Cars.h"
#include "content/tk/EndlessPieces.h"
#include "content/tk/StuntLevelSource.h"
#include "content/tk/StuntLevels.h"
#include "content/tk/StuntScenery.h"
#include "content/tk/WorldSafety.h"
#include "content/tracks/TrackPlay.h"
#include "content/ui/Caption.h"
#include "content/ui/UiBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/look/Animation.h"
#include "platform/look/Light.h"
#include "platform/look/Material.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/traffic/Traffic.h"
#include "platform/ui/Image.h"
#include "play/Custom.h"
#include "play/StuntMedalPanel.h"
#include "play/TK_GameController.h"
#include "play/TemplateList.h"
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

namespace {

// The plain dim behind the continue offer and the pause menu; the result panels use the darker one
// below.
constexpr Color kPanel = ui::kDimColor;
// The result panels come up while the car is still falling or sliding, with the HUD under
// them: a darker dim and an opaque card keep the result readable over that.
constexpr Color kResultDim{0, 0, 0, 0.8f};
// The theme's card colour with its alpha forced to 1, so a change of theme carries over but the
// card stays opaque.
constexpr Color kResultCard{ui::kCardColor.r, ui::kCardColor.g, ui::kCardColor.b, 1};
// Also the background of the endless success panel, as the red below also backs the drift failure
// panel.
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
    // The pointers refer to objects created in the scene; this struct does not own them.
    GameObject* root;
    GameObject* attackStart;
    GameObject* driveStart;
    // Corners and side middles in driving order; trafficSystem closes them into a ring.
    std::vector<Vec3> loop;
};

constexpr float kLoopHalf = 200;  // the road loop's centre line, from the middle of the map
constexpr float kLoopWidth = 14;

// The map's root with what the run controller and the level records point at: the start points
// of car attack and the test drive, and the traffic loop.
FreeRoam freeRoamRoot(sd::Scene& s) {
    FreeRoam m;
    GameObject& root = s.create("FreeRoam");
    m.root = &root;
    // The traffic loop, clockwise, on the right-hand lane.
    const float lane = kLoopHalf - 3;
    m.loop = {{lane, 0.5f, -lane}, {lane, 0.5f, 0},  {lane, 0.5f, lane},   {0, 0.5f, lane},
              {-lane, 0.5f, lane}, {-lane, 0.5f, 0}, {-lane, 0.5f, -lane}, {0, 0.5f, -lane}};
    m.attackStart = &at(s, &root, "AttackStart", {kLoopHalf, 1.0f, -150}, 0);
    m.driveStart = &at(s, &root, "DriveStart", {-kLoopHalf, 1.0f, 150}, 180);
    return m;
}

FreeRoam buildFreeRoam(sd::Scene& s) {
    FreeRoam m = freeRoamRoot(s);
    GameObject& root = *m.root;
    // The ground in tiles: the wheels' rays find moderate boxes more reliably than one huge one.
    for (int ix = -4; ix <= 4; ++ix)
        for (int iz = -4; iz <= 4; ++iz) {
            GameObject& tile = at(s, &root, "Ground", {ix * 100.0f, -0.5f, iz * 100.0f});
            solid(tile, sd::MeshShape::Box, {100, 1, 100}, {0.28f, 0.5f, 0.22f});
        }
    const float half = kLoopHalf;
    const float w = kLoopWidth;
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
            GameObject& road =
                at(s, &root, "Road " + std::to_string(i + 1) + "." + std::to_string(k + 1), pos);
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
        static constexpr Color walls[] = {
            {0.8f, 0.74f, 0.64f}, {0.62f, 0.66f, 0.72f}, {0.78f, 0.55f, 0.45f}};
        style.wall = walls[i % 3];
        // Facing the road loop.
        models::building(s, &house, {0, -10, 0}, 270.0f - static_cast<float>(i) * 30.0f, style);
    }
    // Trees and street lights between the loop and the houses.
    for (int i = 0; i < 20; ++i) {
        float ang = (static_cast<float>(i) * 18.0f + 9.0f) * sd::kDeg2Rad;
        float r = 238.0f + static_cast<float>(i % 3) * 9.0f;
        models::tree(s, &root, {std::cos(ang) * r, 0, std::sin(ang) * r},
                     7.0f + static_cast<float>(i % 4),
                     i % 2 ? models::TreeKind::Round : models::TreeKind::Pine);
    }
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) {
            float along = -150.0f + 100.0f * static_cast<float>(k);
            float out = half + w * 0.5f + 1.5f;
            Vec3 p = i == 0   ? Vec3{out, 0, along}
                     : i == 1 ? Vec3{-out, 0, along}
                     : i == 2 ? Vec3{along, 0, out}
                              : Vec3{along, 0, -out};
            float yaw = i == 0   ? 270.0f
                        : i == 1 ? 90.0f
                        : i == 2 ? 180.0f
                                 : 0.0f;  // the arm over the road
            models::streetLight(s, &root, p, yaw, 8);
        }
    return m;
}

// What a load of the scene plays, read from the saved game as the controllers read it when
// they start: only its environment, its car and its level are built. A mode outside 1 to 7
// plays stunt levels, a car outside the roster car 0 (the controllers repair both).
struct ScenePlan {
    int modes = 1;
    int carnum = 0;
    StuntLevelSource level;
    bool whole = false;  // every level, car and environment (buildWholeTKGameplay)
    bool stunts() const { return whole || modes == 1 || modes == 3; }
    bool freeRoam() const { return whole || modes == 2 || modes == 4; }  // car attack, test drive
    bool traffic() const { return whole || modes == 2; }
    bool car(int index) const { return whole || index == carnum; }
    int driftTrack() const { return modes >= 5 ? modes - 5 : -1; }
};

// Whether the engine's loads of the scene build it whole.
struct WholeTKGameplay {
    explicit WholeTKGameplay(sd::Engine&) {}
    bool on = false;
};

ScenePlan planScene(sd::Engine& engine) {
    const sd::PreferenceStore& prefs = engine.prefs();
    ScenePlan plan;
    if (const auto* whole = engine.findService<WholeTKGameplay>()) plan.whole = whole->on;
    const int modes = prefs.getInt("modes");
    plan.modes = modes >= 1 && modes <= 7 ? modes : 1;
    const int carnum = prefs.getInt("carnum");
    plan.carnum = carnum >= 0 && static_cast<size_t>(carnum) < tkCarRoster().size() ? carnum : 0;
    plan.level = stuntLevelToBuild(engine);
    return plan;
}

// An empty, hidden object in the place of something this load does not play.
GameObject& standInObject(sd::Scene& s, const std::string& name) {
    GameObject& g = s.create(name);
    g.setActive(false);
    return g;
}

GameObject& buildGameplayCar(sd::Scene& s, int index) {
    return buildCarTemplate(s, index, [](GameObject& c) {
        markGameplayCar(c);  // shows the stored spoiler, tyres and paint when it spawns
        c.addComponent<GameTriggers>();
        c.addComponent<jump>();
    });
}

// The track library's parts of a stunt level. Shared, as a level may be built after the scene
// (TemplateList's maker).
std::shared_ptr<const LevelHooks> stuntLevelHooks(sd::Scene& s) {
    auto hooks = std::make_shared<LevelHooks>();
    hooks->downForce = [](GameObject& zone, float g) {
        zone.addComponent<DownForce>().gravityValue = g;
    };
    hooks->killPlane = [](GameObject& plane) { plane.addComponent<KillPlane>(); };
    hooks->obstacle = [](GameObject& obstacle, const ObstacleMotion& motion) {
        auto& body = obstacle.addComponent<sd::Rigidbody>();
        body.setMass(5000);
        body.setKinematic(true);
        auto& mover = obstacle.addComponent<StuntObstacle>();
        mover.spin = motion.spin;
        mover.amplitude = motion.amplitude;
        mover.period = motion.period;
        mover.phase = motion.phase;
    };
    hooks->endless = [&s, h = hooks.get()](GameObject& level) { addEndlessTrack(s, level, *h); };
    return hooks;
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
    GameObject& body =
        models::carBody(s, model, style, std::make_shared<sd::Material>("Paint", paint));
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
sd::Text& hudCount(sd::Scene& s, GameObject& hud, const std::string& name,
                   const std::string& caption) {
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
        GameObject& cloud =
            at(s, &env, "Cloud " + std::to_string(i + 1),
               {std::cos(a) * r, 30.0f + static_cast<float>(i % 4) * 15.0f, 400 + std::sin(a) * r});
        solid(cloud, sd::MeshShape::Sphere, {60, 18, 40}, {0.97f, 0.97f, 1.0f}, false);
    }
    dressStuntSky(s, env);
    env.setActive(false);
    return env;
}

// A result dialogue NAME under CANVAS, hidden: the darker dim holding the dialogue's controller
// T, an opaque card CARDWIDTH wide and the TITLE. Returns the controller.
template <class T>
T& resultDialogue(sd::Scene& s, GameObject& canvas, const std::string& name, float cardWidth,
                  const std::string& title) {
    GameObject& dialogue = ui::panel(s, canvas, name, kResultDim, false);
    auto& controller = dialogue.addComponent<T>();
    ui::card(s, dialogue, "Card", {0, -10}, {cardWidth, 980}, kResultCard);
    ui::label(s, dialogue, "Title", {0, 390}, {900, 120}, title, ui::kTitleText);
    return controller;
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

void buildWholeTKGameplay(sd::Engine& engine, bool whole) {
    engine.service<WholeTKGameplay>().on = whole;
}

void buildTKGameplay(sd::Scene& s) {
    sd::Engine& engine = s.engine();

    // ---- Controllers: the level controller starts first, then the run controller. ----------
    auto& gc = openStage<TK_GameController>(s, "GameManager");
    auto& run = controllerObject<Custom>(s, "Custom");

    // ---- Light, camera, effects. ----------------------------------------------------------
    // The run controller switches the lights with the mode.
    auto& sunLight =
        directionalLight(s, "Directional Light", {0, 100, 0}, Quat::euler(50, -30, 0), 1.1f);
    sunLight.shadows = true;
    run.dlight = Obj(sunLight.gameObject());
    run.otherlight = Obj(
        directionalLight(s, "OtherLight", {0, 80, 0}, Quat::euler(35, 120, 0), 0.35f).gameObject());
    run._1stmodelight = hidden(directionalLight(s, "DriftLight", {0, 60, 0}, Quat::euler(60, 0, 0),
                                                1, Color(1.0f, 0.85f, 0.7f))
                                   .gameObject());

    // Roads in the sky: a blue sky all round, paler towards the ground far below.
    auto sky = skyMaterial("Sky", Color(0.22f, 0.46f, 0.9f), Color(0.62f, 0.76f, 0.95f), 1.05f);
    sky->setColor("_HorizonColor", Color(0.8f, 0.88f, 0.97f));
    setSky(s, sky, Color(197 / 255.0f, 197 / 255.0f, 197 / 255.0f, 0));
    // The far islands melt into the haze of the horizon.
    engine.service<sd::RenderSettings>().setFog({true, Color(0.8f, 0.88f, 0.97f), 0.0009f});

    // The chase camera follows the player's car; "zoomOut" eases it back.
    GameObject& cam = chaseCamera(s, {0, kSkyHeight + 4, -8}, 60, 9.0f, 3.2f, true);
    auto& post = postProcess(s);

    // ---- What this load plays: only its environment, its car and its level are built. -----
    const ScenePlan plan = planScene(engine);
    FreeRoam map = plan.freeRoam() ? buildFreeRoam(s) : freeRoamRoot(s);
    GameObject& stuntEnv =
        plan.stunts() ? buildStuntEnvironment(s) : standInObject(s, "StuntEnvironment");
    if (plan.freeRoam()) addFreeRoamWalls(s, *map.root);
    addWorldFloor(s);
    run.env_other_mode = Obj(*map.root);
    run.env_stunts_mode = Obj(stuntEnv);
    run.car_pos = Obj(*map.attackStart);
    run.carpos_1 = Obj(*map.driveStart);

    // ---- Cars: ten templates by "carnum", each with its trigger handler. --------------------
    gc.makeCar = [&s](int index) { return &buildGameplayCar(s, index); };
    for (size_t i = 0; i < tkCarRoster().size(); ++i)
        gc.players.emplace_back(plan.car(static_cast<int>(i))
                                    ? &buildGameplayCar(s, static_cast<int>(i))
                                    : &tk::makeStandIn(s, tkCarRoster()[i].name));

    // ---- Stunt levels, drift environments, traffic. ------------------------------------
    // The level this load plays is built from its source (the saved game's level unless one
    // was chosen for the scene); a chosen level is played whatever the saved game selects.
    auto hooks = stuntLevelHooks(s);
    if (chosenStuntLevel(engine)) run.chosenLevel = plan.level.index;
    applyPlayedTrack(engine, plan.level, run);
    run.makeLevel = [&s, hooks](int index) {
        const StuntLevelSource level = builtInStuntLevel(index);
        return &buildStuntLevel(s, level.index, level.recipe, level.endless, *hooks);
    };
    const auto recipes = stuntLevelRecipes();
    for (int i = 0; i < static_cast<int>(recipes.size()); ++i) {
        if (plan.stunts() && i == plan.level.index)
            run.Levels.emplace_back(
                &buildStuntLevel(s, i, plan.level.recipe, plan.level.endless, *hooks));
        else if (plan.whole)
            run.Levels.emplace_back(run.makeLevel(i));
        else
            run.Levels.emplace_back(&tk::makeStandIn(s, "Level " + std::to_string(i + 1)));
    }
    GameObject* trafficA =
        plan.traffic() ? &buildTrafficCar(s, "TrafficCar A", {0.8f, 0.8f, 0.2f}) : nullptr;
    GameObject* trafficB =
        plan.traffic() ? &buildTrafficCar(s, "TrafficCar B", {0.3f, 0.3f, 0.8f}) : nullptr;
    GameObject& its1 = trafficA ? trafficSystem(s, nullptr, "TrafficSystem 1", map.loop, *trafficA,
                                                {8, false, 0.95f, 150})
                                : standInObject(s, "TrafficSystem 1");
    GameObject& its2 = trafficB ? trafficSystem(s, nullptr, "TrafficSystem 2", map.loop, *trafficB,
                                                {8, true, 0.95f, 150})
                                : standInObject(s, "TrafficSystem 2");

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

    // ---- The driving interface, each piece wired to the controller that shows it. ----------
    auto& dlg = gc.Game_Elements;
    GameObject& canvas = ui::canvas(s);
    GameObject& hud = ui::panel(s, canvas, "HUD", Color::clear());
    ui::speedReadout(s, hud, {0, -470});
    GameObject& levelsText = ui::box(s, hud, "LevelTitle", {0, 470}, {600, 100});
    ui::label(s, levelsText, "Text", {0, 0}, {600, 100}, "Level 1", 60);
    run.levelstext = hidden(levelsText);
    run.pause_button =
        Obj(pauseButton(s, hud, {880, 470}, {110, 100}, gc, "gamePause", ui::kQuiet).gameObject());
    GameObject& clock =
        ui::label(s, hud, "TestDriveClock", {0, 470}, {300, 100}, "00:50", 64).gameObject();
    clock.setActive(false);
    run.time = sd::Ref<sd::Text>(clock.getComponent<sd::Text>());
    run.attackscount = Obj(hudCount(s, hud, "AttacksLeft", "cars to ram").gameObject());
    // The respawns a stunt run has left, where car attack shows its count.
    sd::Text& respawns = hudCount(s, hud, "RespawnsLeft", "respawns left");
    respawns.gameObject().addComponent<RespawnCounter>().label = sd::Ref<sd::Text>(&respawns);
    run.levelbutton = hidden(
        ui::button(s, hud, "Levels", {-880, 340}, {140, 90}, "Menu", &gc, "mainMenu").gameObject());
    run.reeedembutton =
        hidden(ui::button(s, hud, "Redeem", {-880, 220}, {140, 90}, "Car 7", &run, "jump_to")
                   .gameObject());
    run.respawnbutton =
        hidden(ui::button(s, hud, "Respawn", {-880, 100}, {140, 90}, "Respawn", &run, "respawner")
                   .gameObject());

    // Driving controls: hidden during the intro.
    GameObject& controls = ui::panel(s, hud, "Controls", Color::clear());
    run.ControlObject = Obj(controls);
    GameObject& buttons = ui::panel(s, controls, "ControlButtons", Color::clear());
    run.controlbuttons = Obj(buttons);
    // Gas, steering and brake for the mouse and touch; the steering pair shows with the
    // touch-buttons scheme, the wheel or the tilt bar with the others (front::addDrivingControls).
    GameObject& gas = touchPedals(s, buttons, {-800, -380}, {-580, -380}, 190);
    // The boost button: held down it boosts; its gauge is the filled image inside.
    GameObject& nosHost = s.create("NOSController");
    auto& nos = nosHost.addComponent<noscontroller>();
    gc.nosbutton = Obj(boostButton(
        s, buttons, nos, {{600, -400}, 170, -62, {130, 22}, {150, 80}, 44}, cam, gas, post));
    // The three quick control-scheme buttons, in the settings' order and names; the label under
    // them names the one in play (front::addDrivingControls).
    panelButtons(s, buttons, buttons.addComponent<Controls>(), {430, 470}, {150, 0}, {140, 70},
                 {{"Arrows", "Buttons", "arrow_controller", ui::kQuiet},
                  {"Steering", "Wheel", "stering_controller", ui::kQuiet},
                  {"Tilt", "Tilt", "tilt_controller", ui::kQuiet}});
    front::addDrivingControls(s, buttons);  // the wheel and the tilt bar; which controls show

    // Intro overlay of the stunt levels with its skip button.
    GameObject& intro = stuntIntro(s, canvas);
    run.stuntTimer = Obj(intro);
    // The level's medal targets and the saved best, at the side of the fly-over.
    GameObject& introMedals = ui::box(s, intro, "Medals", {720, 100}, {420, 600});
    ui::themed(introMedals.addComponent<sd::Image>(), Color(0.07f, 0.11f, 0.22f, 0.8f));
    medalPanel(s, introMedals, {0, 220}, {0, -130});
    // The pause button waits for the intro's end; until then the back key skips the intro.
    auto& skip = ui::goesBack(ui::button(s, canvas, "SkipIntro", {800, -450}, {260, 100}, "Skip",
                                         &run, "skipanimation", ui::kQuiet));
    skip.gameObject().setActive(false);
    run.animskipbutton = sd::Ref<sd::Button>(&skip);

    // Banners.
    dlg.levelCompleteText = hidden(banner(s, canvas, "LevelCompleteBanner", {0, 200}, {1000, 160},
                                          "Level Complete!", kBanner, 90, true));
    dlg.levelFailedText = hidden(banner(s, canvas, "LevelFailedBanner", {0, 200}, {1000, 160},
                                        "Level Failed", kRed, 90, true));
    GameObject& objective = ui::box(s, canvas, "Objective", {0, 320}, {1400, 140});
    ui::themed(objective.addComponent<sd::Image>(), ui::kCardColor);
    GameObject& objectiveInner = ui::box(s, objective, "Inner", {0, 0}, {1400, 140});
    ui::label(s, objectiveInner, "Text", {0, 0}, {1400, 140}, "", 52);
    run.objectiveUI = hidden(objective);
    GameObject& infiniteObjective = ui::box(s, canvas, "InfiniteObjective", {0, 320}, {1400, 140});
    ui::label(s, infiniteObjective, "Text", {0, 0}, {1400, 140},
              "Reach the end of the endless track!", 52);
    run.infiniteObjective = hidden(infiniteObjective);
    GameObject& attackDone = ui::box(s, canvas, "AttackComplete", {0, 200}, {1200, 160});
    ui::label(s, attackDone, "Text", {0, 0}, {1200, 160}, "Attack complete! A new car is yours.",
              64);
    run.attackcomplUI = hidden(attackDone);

    // The complete dialogue with its panel.
    auto& lc = resultDialogue<levelcomplete>(s, canvas, "LevelComplete", 1300, "Level Complete");
    GameObject& complete = lc.gameObject();
    dlg.LevelComplete = Obj(complete);
    run.LevelCompleteDialogue = Obj(complete);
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
    ui::label(s, complete, "CoinsCaption", {0, 115}, {800, 50}, "Coins collected", ui::kSmallText)
        .color = ui::kCaption;
    auto& collected = ui::iconCount(s, complete, "CoinsCollected", "CoinsIcon", {0, 65}, 56,
                                    ui::Icon::Coin, {360, 80}, 56);
    lc.coinsCollected = sd::Ref<sd::Text>(&collected);
    ui::label(s, complete, "RewardCaption", {0, 5}, {800, 50}, "Reward", ui::kSmallText).color =
        ui::kCaption;
    auto& reward = ui::iconCount(s, complete, "Reward", "RewardIcon", {0, -55}, 70, ui::Icon::Coin,
                                 {340, 100}, 72);
    reward.color = ui::kGold;
    lc.levelcomCoins = sd::Ref<sd::Text>(&reward);
    // The medal the run won beside the stars, the level's targets on the other side.
    medalPanel(s, complete, {-470, 230}, {470, 200});
    // How the run compares with the level's best run (filled in when the run ends).
    ui::label(s, complete, "BestRun", {0, -150}, {1100, 70}, "", 46).color = ui::kGold;
    GameObject& rewardCoins = ui::box(s, complete, "RewardCoins", {0, -140}, {600, 80});
    dlg.gameCompleteRewardCoinsObj = Obj(rewardCoins);
    dlg.levelCompleteReward =
        sd::Ref<sd::Text>(&ui::label(s, rewardCoins, "Text", {0, 0}, {600, 80}, "", 48));
    GameObject& rewardGems = ui::box(s, complete, "RewardGems", {0, -210}, {600, 80});
    dlg.gameCompleteRewardGemsObj = Obj(rewardGems);
    dlg.levelCompleteGem =
        sd::Ref<sd::Text>(&ui::label(s, rewardGems, "Text", {0, 0}, {600, 80}, "", 48));
    panelButtons(s, complete, gc, {360, -380}, {-360, 0}, {300, 110},
                 {{"Next", "Next", "NextBtn", ui::kGo},
                  {"Restart", "Restart", "restart", ui::kQuiet},
                  {"MainMenu", "Menu", "mainMenu", ui::kQuiet, true}});
    run.double_cash_btn = Obj(ui::button(s, complete, "DoubleCash", {0, -250}, {480, 100},
                                         "Double Cash", &lc, "double_coins", ui::kWarn)
                                  .gameObject());
    // The level records pay no level reward here, so the level controller's own double-reward
    // button would pay nothing: the panel offers the one doubling above, and the controller's
    // button slot holds an empty, hidden object.
    dlg.doubleRewardBtn = hidden(ui::box(s, complete, "DoubleReward", {600, -270}, {300, 100}));

    // The failed dialogue with its panel.
    auto& lf = resultDialogue<levelfailed>(s, canvas, "LevelFailed", 1000, "Level Failed");
    GameObject& failed = lf.gameObject();
    dlg.LevelFailed = Obj(failed);
    run.LevelFailDG = Obj(failed);
    ui::label(s, failed, "CoinsCaption", {0, 190}, {800, 50}, "Coins collected", ui::kSmallText)
        .color = ui::kCaption;
    auto& failCoins = ui::iconCount(s, failed, "Coins", "CoinsIcon", {0, 110}, 70, ui::Icon::Coin,
                                    {340, 110}, 72);
    failCoins.color = ui::kGold;
    lf.levelfailecoins = sd::Ref<sd::Text>(&failCoins);
    lf.doubleButton =
        sd::Ref<GameObject>(&ui::button(s, failed, "DoubleCash", {0, -60}, {480, 100},
                                        "Double Cash", &lf, "double_coins1", ui::kWarn)
                                 .gameObject());
    ui::button(s, failed, "Skip", {0, -190}, {480, 100}, "Skip Level", &lf, "skip_level");
    panelButtons(s, failed, gc, {200, -380}, {-400, 0}, {300, 110},
                 {{"Restart", "Restart", "restart", ui::kGo},
                  {"MainMenu", "Menu", "mainMenu", ui::kQuiet, true}});

    // The continue offer: child 0 / child 1 is the countdown label.
    GameObject& cont = ui::panel(s, canvas, "ContinueOffer", kPanel, false);
    run.continuebutton = Obj(cont);
    GameObject& contInner = ui::box(s, cont, "Inner", {0, 0}, {900, 660});
    ui::themed(contInner.addComponent<sd::Image>(), ui::kCardColor);
    ui::label(s, contInner, "Title", {0, 220}, {900, 120}, "Continue?", 80);
    ui::label(s, contInner, "Countdown", {0, 70}, {300, 160}, "3", 120).color = ui::kGold;
    ui::button(s, cont, "WatchVideo", {0, -110}, {520, 110}, "Watch a video", &run, "continuead",
               ui::kGo);
    // Declining ends the run now instead of waiting out the countdown.
    ui::goesBack(ui::button(s, cont, "NoThanks", {0, -240}, {360, 90}, "No thanks", &run,
                            "continuefunc", ui::kQuiet));

    // Drift failure, endless success, pause and loading.
    GameObject& driftFail = ui::panel(s, canvas, "DriftFailed", kRed, false);
    run.levelfailed1 = Obj(driftFail);
    ui::card(s, driftFail, "Card", {0, 0}, {1000, 800});
    ui::label(s, driftFail, "Title", {0, 250}, {900, 120}, "Splash! Run over", 80);
    panelButtons(
        s, driftFail, gc, {200, -300}, {-400, 0}, {300, 110},
        {{"Restart", "Restart", "restart"}, {"MainMenu", "Menu", "mainMenu", ui::kPrimary, true}});
    GameObject& infinite = ui::panel(s, canvas, "InfiniteComplete", kBanner, false);
    run.infinite_screen = Obj(infinite);
    auto& anim = infinite.addComponent<sd::Animation>();
    anim.playAutomatically = false;
    ui::card(s, infinite, "Card", {0, -20}, {1300, 800});
    ui::label(s, infinite, "Title", {0, 150}, {1200, 200},
              "Endless track conquered!\nCar unlocked.", 70);
    ui::goesBack(
        ui::button(s, infinite, "MainMenu", {0, -300}, {320, 110}, "Menu", &gc, "mainMenu"));
    GameObject& pauseMenu = ui::panel(s, canvas, "PauseMenu", kPanel, false);
    dlg.PauseMenu = Obj(pauseMenu);
    front::fillPauseMenu(s, pauseMenu, gc);
    dlg.LoadingScreen = Obj(front::loadingOverlay(s, canvas, "LoadingScreen", false));
    GameObject& timerBox = ui::box(s, canvas, "LevelTimer", {0, 400}, {300, 90});
    dlg.Timer_txt = sd::Ref<sd::Text>(&ui::label(s, timerBox, "Text", {0, 0}, {300, 90}, "", 60));
    dlg.Timer = hidden(timerBox);
    GameObject& objectivePanel = ui::box(s, canvas, "ObjectivePanel", {0, 0}, {1200, 300});
    dlg.objectiveText =
        sd::Ref<sd::Text>(&ui::label(s, objectivePanel, "Text", {0, 0}, {1200, 300}, "", 56));
    dlg.objectivePanel = hidden(objectivePanel);
    gc.MainMenu = Scenes::TK_MainMenu;
    gc.PreviousScene = Scenes::TK_LevelSelection;

    // ---- Car attack's traffic and police. ------------------------------------------------
    run.its1 = Obj(its1);
    run.its2 = Obj(its2);
    for (int i = 0; i < 3; ++i)
        run.PolicePositions.emplace_back(
            &at(s, map.root, "PoliceSpot " + std::to_string(i + 1), {200.0f * (i - 1), 1, 210}));
    // The police car drives the free-roam map only; elsewhere there is none to call.
    if (plan.freeRoam()) run.policeCar = Obj(buildTrafficCar(s, "PoliceCar", {0.05f, 0.05f, 0.3f}));

    // The drift tracks, the drift score counter with its labels and the drift result panel.
    addDriftContent(s, {run, gc, canvas, hud, its1, plan.driftTrack(), plan.whole});
    // Back to the track editor, during a test drive from it.
    addTestDriveReturn(s, canvas);
}

}  // namespace content
