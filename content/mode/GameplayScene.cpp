/*
 * Assembles the gameplay scene as a graph of objects and components, then hands references to the
 * controllers that run it. The helpers at the top build cars and effects; the one public function
 * lays out the light, city, traffic, player cars, stunt levels, missions and screens. Control
 * later runs through those references and through button events bound to methods by name. The
 * order matters: cars need the city's route, and labels need the HUD, so several components are
 * created early and get their remaining fields further down. Many fields on different controllers
 * point at the same object, so hiding it through one is seen by the others.
 */
#include "content/mode/GameplayScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "ads/DisableAfterTime.h"
#include "content/Names.h"
#include "content/Stage.h"
#include "content/StagePanels.h"
#include "content/menu/MenuWiring.h"
#include "content/mode/City.h"
#include "content/mode/FarTraffic.h"
#include "content/mode/ModeCars.h"
#include "content/mode/ModeWiring.h"
#include "content/mode/Pieces.h"
#include "content/tk/StuntLevels.h"
#include "content/ui/UiBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "platform/traffic/Traffic.h"
#include "platform/ui/EventTrigger.h"
#include "play/Countdown_Timer.h"
#include "play/Customs.h"
#include "play/Gameplay.h"
#include "play/Gamplay.h"
#include "play/Timer.h"
#include "police/Dialough.h"
#include "police/Missions_Trigger.h"
#include "police/PoliceChase.h"
#include "police/PoliceStars.h"
#include "police/PoliceTrigger.h"
#include "police/SpeedCamera.h"
#include "police/SpeedCapture.h"
#include "police/WaypointController.h"
#include "scenery/LightAdjuster.h"
#include "scenery/Rotate.h"
#include "scenery/Rotation_off.h"
#include "scenery/buttonsanim.h"
#include "scenery/debris_force_big.h"
#include "scenery/destroy.h"
#include "scenery/light_control.h"
#include "scenery/skyboxchanger.h"
#include "settings/Audio.h"
#include "state/Coin_Amount.h"
#include "track/Carblast.h"
#include "track/DownForce.h"
#include "track/HealthBar.h"
#include "track/Health_freemode.h"
#include "track/noscontroller.h"

namespace content {

namespace {

// The fourth number is opacity. The three near-opaque backings carry menus and banners; kBox at
// 0.7 lets more of the road show through behind the readouts that stay up while driving.
constexpr Color kPanel{0.02f, 0.04f, 0.1f, 0.88f};
constexpr Color kBanner{0.05f, 0.3f, 0.1f, 0.92f};
constexpr Color kRed{0.45f, 0.05f, 0.05f, 0.92f};
constexpr Color kGold{1.0f, 0.84f, 0.2f, 1};
constexpr Color kBox{0.02f, 0.04f, 0.1f, 0.7f};

using mode::look;

// Uses one colour for both the surface and the emission, so the shape keeps its colour in shade.
// Each call makes a new material, so tinting one glowing object leaves the others as they were.
sd::MaterialPtr glow(const std::string& name, Color c) {
    auto m = std::make_shared<sd::Material>(name, c);
    m->setColor("_EmissionColor", c);
    return m;
}

// Wraps an object as an event argument, so that one Hide or Show method on the wiring object can
// serve many buttons.
sd::Value ref(GameObject& g) { return sd::Value{sd::RefBase(Obj(g))}; }

// An explosion: a fireball and a light that fades (both start hidden with their parent).
GameObject& explosion(sd::Scene& s, GameObject& parent, const std::string& name) {
    // Raised 1 m above the parent's origin; the smoke, flash and debris below are placed relative
    // to this point and move with the parent.
    GameObject& blast = at(s, &parent, name, {0, 1, 0});
    look(blast, sd::MeshShape::Sphere, {4, 3, 4.5f}, glow("Fireball", Color(1, 0.45f, 0.05f)));
    look(at(s, &blast, "Smoke", {0, 2, 0}), sd::MeshShape::Sphere, {3, 2.5f, 3},
         std::make_shared<sd::Material>("Smoke", Color(0.15f, 0.15f, 0.15f)));
    auto& light = at(s, &blast, "Flash", {0, 1, 0}).addComponent<sd::Light>();
    light.color = Color(1, 0.6f, 0.2f);
    light.range = 25;
    light.intensity = 4;
    // Goes on the flash's own object, next to the light it works with, and not on the fireball.
    light.gameObject().addComponent<light_control>();
    // Six pieces of bodywork, hidden in the fireball above the roof with their colliders off
    // until they burst out and up at 0.7 s; then their behaviour's own pull brings them down
    // (floaty, without gravity, which would drop them through the car and the road before
    // their colliders come on), and they bleach toward white as they cool. Each has its own
    // material, as each fades on its own.
    for (int i = 0; i < 6; ++i) {
        // 1.0472 is 60 degrees in radians and 57.2958 turns radians into degrees. Piece 1 has a =
        // 1.0472, so it sits at x = 0.78, z = 0.45 with a yaw of 60 degrees: it faces straight
        // away from the centre.
        const float a = float(i) * 1.0472f;  // a sixth of a turn apart
        GameObject& piece = at(s, &blast, "Debris " + std::to_string(i + 1),
                               {0.9f * std::sin(a), 1.0f, 0.9f * std::cos(a)}, a * 57.2958f);
        // One size for both the visible box and the collider, so that what hits the road is what
        // is seen.
        const Vec3 size{0.55f, 0.12f, 0.4f};
        look(piece, sd::MeshShape::Box, size,
             std::make_shared<sd::Material>("Debris", Color(0.12f, 0.11f, 0.1f)));
        piece.addComponent<sd::BoxCollider>().size = size;
        auto& body = piece.addComponent<sd::Rigidbody>();
        body.setMass(0.1f);
        body.setUseGravity(false);
        piece.addComponent<debris_force_big>();
    }
    // Activating this one object brings up the fireball, smoke, light and debris together, so
    // callers need to keep only the returned reference.
    blast.setActive(false);
    return blast;
}

// A car's health over its roof: the returned image's fill is the health, a 3D strip in
// MATERIAL shows it.
sd::Image& healthBar(sd::Scene& s, GameObject& car, sd::MaterialPtr material) {
    GameObject& holder = at(s, &car, "Health", {0, 2.2f, 0});
    auto& health = holder.addComponent<sd::Image>();
    // The fill amount counts only for a filled image; with another type the value would be stored
    // but would not shape the image.
    health.imageType = sd::ImageType::Filled;
    GameObject& strip = at(s, &holder, "Strip", {});
    look(strip, sd::MeshShape::Box, {2, 0.2f, 0.2f}, std::move(material));
    strip.addComponent<HealthBarLook>().source = sd::Ref<sd::Image>(&health);
    return health;
}

// The police car template: a traffic-style car body with the police driver, its health bar,
// a flashing light bar and the explosion of a takedown.
GameObject& buildPoliceCar(sd::Scene& s) {
    // Starts from the same maker as the city's traffic, then adds the chase, health and siren. The
    // explosion is built as a child, so it travels with the car and stays hidden until the health
    // component's Blast reference is used.
    GameObject& car = sd::makeTrafficCar(s, "PoliceCar", true);
    // FarTraffic searches the top-level objects for this tag and counts active ones as watchers,
    // so sleeping traffic wakes as a police car comes within range. Renaming it here alone would
    // let police drive through cars that have no body.
    car.tag = "Police";
    car.layer = s.engine().layer("Traffic AI");
    if (auto* sc = car.getComponent<sd::SimpleCar>()) sc->topSpeed = 150;
    auto& chase = car.addComponent<PoliceChase>();
    chase.chaseSpeed = 125;
    ModeCarLook lookOf{"Police", 4.7f, 1.9f, 1.45f, 1500, 150, 0, 5};
    GameObject& bodyObj = buildCarLooks(
        s, car, lookOf, std::make_shared<sd::Material>("Police Paint", Color(0.92f, 0.93f, 0.95f)));
    // HealthBar needs the renderer of the painted body, so the object returned by buildCarLooks
    // has to carry one.
    auto& body = *bodyObj.getComponent<sd::Renderer>();
    // The light bar's glow on the road round the car, red and blue in turn.
    GameObject& bar = at(s, &car, "LightBar", {0, 1.05f, -0.2f});
    auto& siren = at(s, &bar, "Flash", {0, 0.6f, 0}).addComponent<sd::Light>();
    siren.range = 14;
    siren.intensity = 2.5f;
    // Sits on the light's own object. With changeColors and repeatColor both set, the colour
    // swings between startColor and endColor, which are set just below.
    auto& flash = siren.gameObject().addComponent<LightAdjuster>();
    flash.changeColors = true;
    flash.repeatColor = true;
    flash.colorSpeed = 1;
    flash.startColor = Color(1, 0.05f, 0.05f);
    flash.endColor = Color(0.1f, 0.2f, 1);
    auto& health = healthBar(s, car, glow("Health Green", Color(0.2f, 1, 0.3f)));
    auto& hb = car.addComponent<HealthBar>();
    hb.carBody = sd::Ref<sd::Renderer>(&body);
    hb.Health = sd::Ref<sd::Image>(&health);
    hb.Blast = Obj(explosion(s, car, "Blast"));
    auto& sirenSound = at(s, &car, "Siren", {}).addComponent<sd::AudioSource>();
    sirenSound.clip = sd::AudioClip("siren", 2.0f);
    sirenSound.loop = true;
    car.addComponent<Audio>().police = sd::Ref<sd::AudioSource>(&sirenSound);
    return car;
}

// The thief's getaway car: driven along the thief's route by its mover (a kinematic body, so
// rams shake it but do not push it off its route), with the health the rams take.
GameObject& buildThiefCar(sd::Scene& s, const std::string& name, Color paintColor,
                          const City& city) {
    // Takes the finished city because the mover's waypoints are references to objects in it; a
    // thief built before the city would have no route.
    GameObject& car = s.createTemplate(name);
    // Like "Police", this tag makes an active top-level car a watcher for FarTraffic, so traffic
    // round the thief has real bodies during the chase.
    car.tag = "Thief";
    auto& rb = car.addComponent<sd::Rigidbody>();
    rb.setMass(1300);
    rb.setKinematic(true);
    // The width of 1.9 and length of 4.5 appear again in lookOf below. Change both together, or
    // rams will land beside the visible bodywork.
    car.addComponent<sd::BoxCollider>().size = {1.9f, 1.3f, 4.5f};
    ModeCarLook lookOf{name, 4.5f, 1.9f, 1.45f, 1300, 150, 0, 6};
    buildCarLooks(s, car, lookOf, std::make_shared<sd::Material>(name + " Paint", paintColor));
    auto& health = healthBar(s, car, glow("Health Red", Color(1, 0.2f, 0.1f)));
    car.addComponent<Health_freemode>().Health = sd::Ref<sd::Image>(&health);
    auto& mover = car.addComponent<WaypointController>();
    // The order is kept, as it is the order of the drive round the loop.
    for (GameObject* w : city.thiefRoute) mover.waypoints.emplace_back(w);
    return car;
}

// A traffic car of the city.
GameObject& buildTrafficCar(sd::Scene& s, const std::string& name, Color paintColor) {
    // Makes a template that a traffic system copies. It has the same layer as the police car, so a
    // rule set on "Traffic AI" applies to both.
    GameObject& car = sd::makeTrafficCar(s, name, true);
    car.layer = s.engine().layer("Traffic AI");
    ModeCarLook lookOf{name, 4.2f, 1.8f, 1.45f, 1200, 90, 0, 6};
    buildCarLooks(s, car, lookOf, std::make_shared<sd::Material>(name + " Paint", paintColor));
    return car;
}

}  // namespace

// Fills a scene once, from top to bottom. Locals such as cam, hud, circle, siren and speedCams are
// used again far below their own section, so check later uses before moving a block. Where a
// component is made before the panels it needs, a later loop or block completes it.
void buildGameplayScene(sd::Scene& s) {
    // Gamplay and Gameplay are two different classes living on one object. The variable game is
    // the Gamplay one, and it receives the button events below that are bound to &game.
    auto& game = openStage<Gamplay>(s, "Gamplay");
    game.gameObject().addComponent<Gameplay>();
    // Receives the Hide and Show events of the buttons below, with the object to switch as the
    // argument.
    auto& sw = controllerObject<PanelSwitch>(s, "SceneWiring");
    auto& carCall = sw.gameObject().addComponent<PlayerCarCall>();

    // ---- Light, sky, camera. ---------------------------------------------------------------
    GameObject& sun =
        directionalLight(s, "Directional Light", {0, 100, 0}, Quat::euler(48, -35, 0), 1.05f, Color(1, 0.95f, 0.86f))
            .gameObject();
    // The city's sky, set as the scene starts.
    sun.addComponent<skyboxchanger>().current =
        skyMaterial("Sky", Color(0.42f, 0.62f, 0.92f), Color(0.75f, 0.8f, 0.85f), 1.1f);
    // Ambient light and fog go to an engine service at once, while the sky waits in a component on
    // the sun until the scene starts.
    s.engine().service<sd::RenderSettings>().setAmbientLight(Color(0.72f, 0.74f, 0.8f, 0));
    // The far blocks melt into the haze of the sky's horizon.
    s.engine().service<sd::RenderSettings>().setFog({true, Color(0.8f, 0.88f, 0.98f), 0.0022f});

    // Kept for later: the boost button works on this camera, and the speed cameras need it as the
    // view to switch from and back to.
    GameObject& cam = chaseCamera(s, {0, 6, -160}, 60, 8.5f, 3.0f, true);
    auto& post = postProcess(s);

    // ---- The city, its traffic and its police. ------------------------------------------
    City city = buildCity(s);
    // Whatever is parented to this root disappears with the city in stunt mode, which includes the
    // thief's start points added further down.
    game.env_game = Obj(*city.root);
    // A common parent for both traffic systems, so the thief mission can handle the city's traffic
    // through one reference.
    GameObject& traffic = s.create("Traffic");
    GameObject& trafficA = buildTrafficCar(s, "TrafficCar A", Color(0.85f, 0.75f, 0.2f));
    GameObject& trafficB = buildTrafficCar(s, "TrafficCar B", Color(0.25f, 0.45f, 0.75f));
    // Both systems run over the same loop of points and differ in the car template and the second
    // setting, so the two colours mix on one lane.
    GameObject& its1 =
        trafficSystem(s, &traffic, "TrafficSystem 1", city.trafficLoop, trafficA, {5, false, 0.966f, 250});
    GameObject& its2 =
        trafficSystem(s, &traffic, "TrafficSystem 2", city.trafficLoop, trafficB, {5, true, 0.966f, 250});
    // Two fields for one object: ItsSpawn and traffic_spawner are both system 1, as ITSMangaer and
    // trafic_manager below are both system 2. Switching one field's object switches the other's
    // too.
    game.ItsSpawn = game.traffic_spawner = Obj(its1);
    game.ITSMangaer = game.trafic_manager = Obj(its2);
    // Only the spawners are registered, not their cars. FarTraffic compares the total number of
    // cars with its own list every five fixed steps and rebuilds the list when they differ, so
    // cars that spawn later are picked up.
    auto& farTraffic = s.create("FarTraffic").addComponent<FarTraffic>();
    for (GameObject* sys : {&its1, &its2})
        farTraffic.spawners.emplace_back(sys->getComponent<sd::TrafficSpawner>());
    game.PoliceCar = Obj(buildPoliceCar(s));
    for (GameObject* p : city.policePosts) game.PolicePositions.emplace_back(p);

    // ---- The player's five cars, all in one shared paint. -----------------------------------
    sd::MaterialPtr paint = playerPaint();
    // One template serves all five cars. The leading :: on its component picks the global class
    // destroy, whatever else the name might mean inside content.
    GameObject& checkpointPick = s.createTemplate("CheckPointPick");
    look(checkpointPick, sd::MeshShape::Sphere, {2, 2, 2}, glow("Pickup", Color(0.3f, 1, 0.5f)));
    checkpointPick.addComponent<::destroy>();
    std::vector<GameObject*> frontCams;
    // The cars, their bombs and their front cameras are made in one pass, so position i in
    // game.police_cars and in frontCams belongs to the same car. The speed camera wiring below
    // depends on that.
    for (int i = 0; i < 5; ++i) {
        GameObject& car = buildModePlayerCar(s, i, paint);
        car.addComponent<PoliceTrigger>().CheckPointPick = Obj(checkpointPick);
        car.addComponent<SpeedCamera>();
        auto& bomb = car.addComponent<Carblast>();
        // Starts switched off, so a car carries its bomb without running it until something
        // enables the component.
        bomb.setEnabled(false);
        bomb.BeepSound = sd::AudioClip("beep", 0.15f);
        bomb.BombSound = sd::AudioClip("explosion", 1.5f);
        auto& bombAudio = at(s, &car, "BombAudio", {}).addComponent<sd::AudioSource>();
        // The source is there for the bomb to play through, on its own child object; it must not
        // start by itself when the car appears. The beep and explosion clips are held by the bomb.
        bombAudio.playOnAwake = false;
        bomb.audios = sd::Ref<sd::AudioSource>(&bombAudio);
        bomb.BombParticles = Obj(explosion(s, car, "BombBlast"));
        // The speed camera's photo: a camera in front of the car looking back at it.
        GameObject& front = at(s, &car, "FrontCamera", {0, 1.4f, 7}, 180);
        front.tag = "MainCamera";
        front.addComponent<sd::Camera>().fieldOfView = 40;
        // Off from the start, so the chase camera keeps the view until a photo is taken.
        front.setActive(false);
        frontCams.push_back(&front);
        // Despite its name, this list holds the player's five cars; the police car template is
        // game.PoliceCar.
        game.police_cars.emplace_back(car);
    }
    // Car 0 is the starting choice. HondaCar, newcar and front_cam have to describe the same car,
    // and the loop above must have run before they can be read.
    game.HondaCar = sd::Ref<sd::Rigidbody>(game.police_cars[0]->getComponent<sd::Rigidbody>());
    game.newcar = game.police_cars[0];
    game.front_cam = Obj(*frontCams[0]);
    game.car_pos = Obj(*city.start);

    // ---- Stunt levels in the sky (stunt mode), each with its start point. ---------------
    LevelHooks hooks;
    // Called with a zone and its strength, so the level builder can ask for down force without
    // knowing the component that gives it.
    hooks.downForce = [](GameObject& zone, float g) {
        zone.addComponent<DownForce>().gravityValue = g;
    };
    auto recipes = stuntLevelRecipes();
    GameObject& stuntStarts = s.create("StuntPositions");
    // Stops at whichever is smaller, the mode's limit or the number of recipes. With a limit of 5
    // and 3 recipes, three levels are built and nothing is read past the end.
    for (int i = 0; i < kModeStuntLevels && i < static_cast<int>(recipes.size()); ++i) {
        GameObject& level = buildStuntLevel(s, i, recipes[static_cast<size_t>(i)], false, hooks);
        game.Levels.emplace_back(level);
        // The level's first child is taken as its start point, so the level builder has to add
        // that child before any other.
        sd::Transform* start = level.transform().getChild(0);
        GameObject& pose = at(s, &stuntStarts, "Start " + std::to_string(i + 1), {});
        // Copies the world pose, as the two objects have different parents. A level without
        // children leaves its pose at the origin but still adds an entry, so StuntPositions[i]
        // stays matched to Levels[i].
        if (start) pose.transform().setPositionAndRotation(start->position(), start->rotation());
        game.StuntPositions.emplace_back(pose);
    }

    // ---- Sounds. --------------------------------------------------------------------------
    GameObject& siren = s.create("PoliceSound");
    auto& sirenSource = siren.addComponent<sd::AudioSource>();
    // The object is called PoliceSound and the variable siren, but the clip is the city's
    // ambience. The siren proper is on the police car.
    sirenSource.clip = sd::AudioClip("city ambience", 8.0f);
    sirenSource.loop = true;
    // Silent until activated. Both game and the mission clock hold it as police_sound, so either
    // can switch it.
    siren.setActive(false);
    game.police_sound = Obj(siren);

    // ---- Free-roam missions: the mission circle, the speed cameras. ----------------------
    GameObject& missions = s.create("FreeRoamMissions");
    // Hiding this parent hides the circle with its beacon, marker and trigger in one go.
    game.police_mission_hide = Obj(missions);
    GameObject& circle = at(s, &missions, "MissionCircle", city.missionSpot);
    look(circle, sd::MeshShape::Cylinder, {9, 0.15f, 9},
         glow("Mission Ring", Color(1, 0.75f, 0.1f)));
    look(at(s, &circle, "Beacon", {0, 6, 0}), sd::MeshShape::Cylinder, {1.2f, 12, 1.2f},
         glow("Mission Beacon", Color(1, 0.6f, 0.05f)));
    // A gold diamond turning over the beacon, so the mission's spot catches the eye from afar.
    GameObject& marker = at(s, &circle, "Marker", {0, 13.5f, 0});
    marker.addComponent<Rotate>();
    // Rotate turns the marker while the 45 degree tilt belongs to this child, so the spin does not
    // overwrite the tilt. Standing on its corner, a 2.2 m square reaches 1.56 m below its centre:
    // 13.5 - 1.56 = 11.94, just touching the top of the 12 m beacon.
    look(at(s, &marker, "Diamond", {}), sd::MeshShape::Box, {2.2f, 2.2f, 0.3f},
         glow("Mission Marker", Color(1, 0.8f, 0.1f)))
        .transform()
        .setLocalRotation(Quat::euler(0, 0, 45));
    // A trigger lets cars pass through. The box is as wide as the ring but square, so its corners
    // reach a little outside the round disc.
    auto& circleVolume = circle.addComponent<sd::BoxCollider>();
    circleVolume.size = {9, 4, 9};
    circleVolume.isTrigger = true;
    game.mission_circle = hidden(circle);
    GameObject& speedCams = s.create("SpeedCameras");
    // Three fields share this one object. The camera points are added to it below, so they are
    // shown and hidden with it.
    game.speedycamera = game.speed_cam_hide = game.speed_cam = hidden(speedCams);
    std::vector<SpeedCapture*> captures;
    // Needed speeds in km/h, handed out in turn by i % 2: the first camera asks for 100, the
    // second for 120, a third would ask for 100 again.
    const float required[] = {100, 120};
    // The yaw list is read with the same index and no check of its own, so buildCity has to give
    // one yaw for each spot.
    for (size_t i = 0; i < city.speedCameraSpots.size(); ++i) {
        GameObject& point = at(s, &speedCams, "SpeedCamera " + std::to_string(i + 1),
                               city.speedCameraSpots[i], city.speedCameraYaw[i]);
        point.tag = "speedcheck";
        auto& v = point.addComponent<sd::BoxCollider>();
        // 16 m across equals kRoadWidth, so neither lane slips past; 3 m is the depth along the
        // road. Widen this if the roads are widened.
        v.size = {16, 4, 3};
        v.isTrigger = true;
        auto& capture = point.addComponent<SpeedCapture>();
        capture.RequiredSpeed = required[i % 2];
        // The text fields of each capture are still empty here. The pointer is kept so that the
        // HUD section can fill them once its labels exist.
        captures.push_back(&capture);
        // The trigger reaches 8 m to each side, so at 9.5 m the sign stands 1.5 m outside it.
        GameObject& sign = at(s, &point, "Sign", {9.5f, 0, 0});
        look(at(s, &sign, "Pole", {0, 2.5f, 0}), sd::MeshShape::Cylinder, {0.2f, 5, 0.2f},
             std::make_shared<sd::Material>("Pole", Color(0.3f, 0.3f, 0.3f)));
        look(at(s, &sign, "Board", {0, 5.2f, 0}), sd::MeshShape::Box, {1.6f, 1.6f, 0.1f},
             std::make_shared<sd::Material>("Board", Color(1, 1, 1)));
        // The 90 degree turn lays the thin cylinder flat against the board. The board's face is at
        // z = -0.05 and the ring spans -0.085 to -0.035, so it stands out slightly on the side an
        // approaching driver sees.
        look(at(s, &sign, "Ring", {0, 5.2f, -0.06f}), sd::MeshShape::Cylinder, {1.5f, 0.05f, 1.5f},
             glow("Limit Ring", Color(0.9f, 0.05f, 0.05f)))
            .transform()
            .setLocalRotation(Quat::euler(90, 0, 0));
        look(at(s, &sign, "Camera", {0, 4.2f, 0.2f}), sd::MeshShape::Box, {0.5f, 0.4f, 0.7f},
             std::make_shared<sd::Material>("Camera Body", Color(0.15f, 0.15f, 0.15f)));
        // The sign stops turning while the car is right at it.
        GameObject& pause =
            at(s, &speedCams, "SignPause " + std::to_string(i + 1), city.speedCameraSpots[i]);
        // A separate volume, larger than the capture box. It is a sibling of the point it refers
        // to, so switching the point does not take this trigger with it.
        auto& pv = pause.addComponent<sd::BoxCollider>();
        pv.size = {20, 4, 10};
        pv.isTrigger = true;
        pause.addComponent<Rotation_off>().mytrigger = Obj(point);
    }

    // ---- The driving interface. -----------------------------------------------------------
    GameObject& canvas = ui::canvas(s);
    GameObject& hud = ui::panel(s, canvas, "HUD", Color::clear());
    // Nearly all driving widgets hang under this panel, so hiding it clears the screen in one
    // step. The speed cameras use the same panel as rc_canvas for their photo.
    game.GamePlay_UI = Obj(hud);
    ui::speedReadout(s, hud, {0, -470});
    GameObject& wallet = ui::box(s, hud, "Wallet", {760, 480}, {360, 80});
    wallet.addComponent<sd::Image>().color = kBox;
    ui::label(s, wallet, "Caption", {-110, 0}, {120, 80}, "Gold", 34, kGold);
    auto& gold = ui::label(s, wallet, "GoldAmount", {60, 0}, {220, 80}, "0", 44, kGold);
    wallet.addComponent<Coin_Amount>().CashAmount = sd::Ref<sd::Text>(&gold);
    pauseButton(s, hud, {880, 370}, {120, 100}, game, "Pause");
    // Two buttons share one place and take turns. A click calls the game's Voulme first, then
    // hides the pressed button and shows the other. The method names are strings, so the spelling
    // has to match the method's.
    GameObject& volOn =
        ui::button(s, hud, "VolumeOn", {740, 370}, {140, 100}, "Sound", &game, "Voulme")
            .gameObject();
    GameObject& volOff =
        ui::button(s, hud, "VolumeOff", {740, 370}, {140, 100}, "Muted", &game, "Voulme")
            .gameObject();
    volOn.getComponent<sd::Button>()->onClick.add(sw, "Hide", ref(volOn));
    volOn.getComponent<sd::Button>()->onClick.add(sw, "Show", ref(volOff));
    volOff.getComponent<sd::Button>()->onClick.add(sw, "Hide", ref(volOff));
    volOff.getComponent<sd::Button>()->onClick.add(sw, "Show", ref(volOn));
    volOff.setActive(false);
    // The game holds both buttons as well, so it can show the one that fits the sound setting
    // without a click.
    game.hide_Volumeon = Obj(volOn);
    game.hide_Volumeoff = Obj(volOff);

    // Driving controls (hidden during the stunt intro) and the car package's pedals.
    GameObject& controls = ui::panel(s, hud, "Controls", Color::clear());
    // Steering and boost go under this panel and the pedals under a separate one, so either group
    // can be hidden alone.
    game.ControlObject = Obj(controls);
    GameObject& pedals = ui::panel(s, hud, "Pedals", Color::clear(), false);
    game.rcc_canvas = Obj(pedals);
    GameObject& gas = gasPedal(s, pedals, {820, -300}, {180, 220});
    GameObject& brake = ui::box(s, pedals, "Brake", {620, -330}, {160, 160});
    auto& brakeFace = brake.addComponent<sd::Image>();
    brakeFace.color = Color(0.85f, 0.2f, 0.15f, 0.7f);
    brakeFace.sprite = ui::kButtonSprite;
    auto& brakeEvents = brake.addComponent<sd::EventTrigger>();
    brakeEvents.pointerDown.add(game, "ApplyBrake");
    // Pairs with the press above: without the release event the brake would stay applied after the
    // finger lifts.
    brakeEvents.pointerUp.add(game, "ReleaseBrake");
    // Its pressed look (child 0): a brighter pedal while held.
    auto& pressed =
        ui::image(s, brake, "Pressed", {0, 0}, {150, 150}, Color(1, 0.35f, 0.25f, 0.85f));
    pressed.sprite = ui::kButtonSprite;
    // The overlay appears right under the finger, so it is kept out of hit testing and the touch
    // stays with the brake itself.
    pressed.raycastTarget = false;
    pressed.gameObject().setActive(false);
    auto& brakeLook = brake.addComponent<buttonsanim>();
    // A second listener on the same events: the game does the braking, this one only switches the
    // look.
    brakeEvents.pointerDown.add(brakeLook, "mousedown");
    brakeEvents.pointerUp.add(brakeLook, "mousup");
    // Added after the pressed look, which has to remain child 0 of the brake.
    ui::label(s, brake, "Text", {0, 0}, {160, 70}, "BRAKE", 36);
    GameObject& nosHost = s.create("NOSController");
    auto& nos = nosHost.addComponent<noscontroller>();
    // Starts disabled. The game keeps it as a plain Behaviour, which is enough to switch it on
    // when boost is allowed.
    nos.setEnabled(false);
    boostButton(s, controls, nos, {{430, -400}, 150, -55, {110, 20}, {130, 70}, 40}, cam, gas, post);
    game._nosObject = sd::Ref<sd::Behaviour>(&nos);
    // Steering for the mouse and touch, above the map line at the bottom left.
    steeringPair(s, controls, {-840, -250}, {-640, -250}, 170);

    // Bomb mode's score.
    GameObject& scoreBox = ui::box(s, hud, "BombScore", {0, 470}, {420, 90});
    scoreBox.addComponent<sd::Image>().color = kBox;
    ui::label(s, scoreBox, "Caption", {-120, 0}, {160, 90}, "Score", 40);
    game.Score =
        sd::Ref<sd::Text>(&ui::label(s, scoreBox, "Value", {90, 0}, {200, 90}, "0", 56, kGold));
    // Only the number inside is known to the game as Score. Its text can be set while the box is
    // hidden and is there once the box is shown.
    scoreBox.setActive(false);
    GameObject& bestBox = ui::box(s, hud, "BombBest", {0, 380}, {420, 70});
    ui::label(s, bestBox, "Caption", {-120, 0}, {160, 70}, "Best", 34);
    game.HighScore =
        sd::Ref<sd::Text>(&ui::label(s, bestBox, "Value", {90, 0}, {200, 70}, "0", 40));
    bestBox.setActive(false);

    // Police escape: the wanted stars, the radar line and the escape clock.
    GameObject& policeHud = ui::panel(s, hud, "PoliceChase", Color::clear(), false);
    game.police_missions = Obj(policeHud);
    GameObject& starRow = ui::box(s, policeHud, "WantedStars", {0, 470}, {560, 100});
    starRow.addComponent<sd::Image>().color = kBox;
    auto& stars = starRow.addComponent<PoliceStars>();
    for (int i = 0; i < 5; ++i) {
        auto& star = ui::icon(s, starRow, "Star " + std::to_string(i + 1), {-220.0f + 110.0f * i, 0}, 80,
                              ui::Icon::Star);
        // Five stars 110 apart run from -220 to 220, centred in the 560 wide box. Just the first
        // is lit, so the row opens at one star.
        star.gameObject().setActive(i == 0);
        stars.Stars.emplace_back(star.gameObject());
    }
    // Map and map are two fields that differ only in case: this one is the radar line inside the
    // police panel, the other is the mission hint on the HUD.
    game.Map = Obj(banner(s, policeHud, "Radar", {0, 370}, {900, 70},
                          "Police on your tail! Ram them off the road.", kBox, 36));
    GameObject& clockBox = ui::box(s, policeHud, "EscapeClock", {-780, 470}, {300, 90});
    clockBox.addComponent<sd::Image>().color = kBox;
    clockBox.addComponent<Timer>().UITimer =
        sd::Ref<sd::Text>(&ui::label(s, clockBox, "Text", {0, 0}, {300, 90}, "", 56));
    game.map = Obj(banner(s, hud, "CityMap", {-700, -470}, {460, 70},
                          "Find the gold ring to start a mission", kBox, 30));

    // Speed camera labels: required and captured speed of each camera, under their headings.
    GameObject& camInfo = ui::box(s, hud, "SpeedCameraInfo", {-700, 290}, {460, 200});
    camInfo.addComponent<sd::Image>().color = kBox;
    ui::label(s, camInfo, "Title", {0, 70}, {440, 50}, "Speed cameras (km/h)", 32, kGold);
    ui::label(s, camInfo, "NeededHeading", {20, 30}, {120, 34}, "Needed", 26).color = ui::kCaption;
    ui::label(s, camInfo, "BestHeading", {150, 30}, {140, 34}, "Your best", 26).color = ui::kCaption;
    // Rows are 50 apart: y = -15, then -65. The box ends at -100, so two rows fit, while a third
    // at -115 would hang out below it and need a taller box.
    for (size_t i = 0; i < captures.size(); ++i) {
        const float y = -15.0f - 50.0f * static_cast<float>(i);
        ui::label(s, camInfo, "Name " + std::to_string(i + 1), {-140, y}, {160, 50},
                  "Camera " + std::to_string(i + 1), 28);
        captures[i]->RequiredSpeedText = sd::Ref<sd::Text>(&ui::label(
            s, camInfo, "Required " + std::to_string(i + 1), {20, y}, {120, 50}, "", 30, kGold));
        captures[i]->CapturedSpeedText = sd::Ref<sd::Text>(&ui::label(
            s, camInfo, "Captured " + std::to_string(i + 1), {150, y}, {120, 50}, "", 30));
    }
    // The box is on screen while the speed cameras are in the city.
    auto& follow = sw.gameObject().addComponent<FollowActive>();
    // The follower component is on the wiring object, which is neither the leader nor the
    // follower, so hiding those two does not stop it.
    follow.leader = Obj(speedCams);
    follow.follower = Obj(camInfo);

    // The speed camera's panels.
    GameObject& slow = ui::panel(s, canvas, "TooSlow", Color::clear(), false);
    // Below the speed camera list, which stays readable beside it; one line that reads on into
    // the required speed and its unit.
    GameObject& slowBox = banner(s, slow, "Box", {0, 110}, {1100, 130}, "", kRed, 52);
    // Aligned right so that the words end at 230, just before the number's box from 240 to 380,
    // with the unit following from 380. Together they read as one sentence.
    ui::label(s, slowBox, "Caption", {-150, 0}, {760, 130}, "Too slow! Needed more than", 46).alignment =
        sd::TextAnchor::MiddleRight;
    auto& needed = ui::label(s, slowBox, "Required", {310, 0}, {140, 130}, "", 60, kGold);
    ui::label(s, slowBox, "Unit", {440, 0}, {120, 130}, "km/h", 44);
    slow.addComponent<AutoHide>().seconds = 3;
    GameObject& photo = ui::panel(s, canvas, "SpeedPhoto", Color(0, 0, 0, 0.25f), false);
    banner(s, photo, "Title", {0, 380}, {1100, 130}, "Speed camera beaten!", kBanner, 72);
    // The camera writes the bare speed to a label of its own; the photo shows it in km/h.
    auto& captured = ui::label(s, photo, "Reading", {0, 220}, {600, 120}, "", 84, kGold);
    // Hidden because it lies exactly where the formatted reading is drawn; its text still serves
    // as the source for the readout.
    captured.gameObject().setActive(false);
    auto& readout = photo.addComponent<SpeedReadout>();
    readout.number = sd::Ref<sd::Text>(&captured);
    readout.shown = sd::Ref<sd::Text>(&ui::label(s, photo, "Speed", {0, 220}, {600, 120}, "", 84, kGold));
    ui::label(s, photo, "Reward", {0, 110}, {800, 80}, "+150 gold", 52);
    ui::goesBack(ui::button(s, photo, "Continue", {0, -380}, {360, 120}, "Continue", &carCall,
                            "SpeedCameraContinue"));
    // The cars were built before the screens, so their speed cameras get the panels only now. All
    // five share the same panels and labels, as one car is driven at a time.
    for (auto& car : game.police_cars) {
        auto* camera = car->getComponent<SpeedCamera>();
        camera->slow = Obj(slow);
        camera->req_speed = sd::Ref<sd::Text>(&needed);
        camera->high = Obj(photo);
        camera->_currentspeed = sd::Ref<sd::Text>(&captured);
        camera->rc_canvas = Obj(hud);
        camera->main_cam = Obj(cam);
    }
    // Each car gets its own front camera by index. The two lists are equally long because the car
    // loop adds one entry to both on each pass.
    for (size_t i = 0; i < frontCams.size(); ++i)
        game.police_cars[i]->getComponent<SpeedCamera>()->front_cam = Obj(*frontCams[i]);

    // ---- The thief mission. ----------------------------------------------------------------
    auto& mission = circle.addComponent<Missions_Trigger>();
    mission.thiefcar.emplace_back(
        buildThiefCar(s, "ThiefCar Red", Color(0.7f, 0.08f, 0.08f), city));
    mission.thiefcar.emplace_back(
        buildThiefCar(s, "ThiefCar Black", Color(0.08f, 0.08f, 0.09f), city));
    // The three points lie at z = -116. The street line is at -120 and the road 16 m wide, so it
    // spans -128 to -112 and the thief starts in the middle of one lane, 4 m from the centre line.
    GameObject& thiefStarts = s.create("ThiefPositions", city.root);
    // On the last leg of the route, so a new thief heads along the road to the first waypoint.
    for (float x : {-100.0f, -70.0f, -40.0f})
        mission.ThiefPositions.emplace_back(at(s, &thiefStarts, "ThiefStart", {x, 0.9f, -116}));
    GameObject& offer = ui::panel(s, canvas, "MissionOffer", Color::clear(), false);
    GameObject& offerBox = ui::box(s, offer, "Box", {0, 120}, {1100, 420});
    offerBox.addComponent<sd::Image>().color = kPanel;
    ui::label(s, offerBox, "Title", {0, 130}, {1000, 110}, "Mission: catch the thief", 68, kGold);
    // The 4 minutes are plain text. The mission clock is not given a duration here, so a change to
    // its length has to be repeated in this line.
    ui::label(s, offerBox, "Text", {0, 20}, {1000, 80}, "Ram his car until he gives up. 4 minutes.",
              42);
    ui::button(s, offerBox, "Accept", {0, -130}, {360, 110}, "Accept", &mission, "Thiefcar_play");
    GameObject& dialogue = ui::panel(s, canvas, "MissionDialogue", Color::clear(), false);
    GameObject& bar = ui::box(s, dialogue, "Bar", {0, -250}, {1500, 260});
    bar.addComponent<sd::Image>().color = kPanel;
    auto& typed = ui::label(s, bar, "Text", {0, 40}, {1440, 160}, "", 40);
    auto& dlg = bar.addComponent<Dialough>();
    dlg.TimePause = 0.02f;
    dlg.DlgBar_Text = sd::Ref<sd::Text>(&typed);
    auto& go = ui::button(s, bar, "Go", {560, -80}, {260, 90}, "Go!", &mission, "dlog_m_1");
    // The listeners are added in this order: two steps of the mission, then hiding the dialogue
    // they belong to.
    go.onClick.add(mission, "dlog_mission_1");
    go.onClick.add(sw, "Hide", ref(dialogue));
    GameObject& chaseLine =
        banner(s, hud, "ChaseThief", {0, 300}, {800, 70}, "Catch the thief!", kRed, 40);
    // Hidden until the chase. The mission knows it as cruzer and the clock as cruser, so one can
    // show what the other puts away.
    chaseLine.setActive(false);
    GameObject& thiefMap =
        banner(s, hud, "ThiefOnMap", {-700, -400}, {460, 60}, "Thief spotted downtown", kBox, 30);
    thiefMap.setActive(false);
    GameObject& failedMission = ui::panel(s, canvas, "MissionFailed", kPanel, false);
    ui::label(s, failedMission, "Title", {0, 250}, {1000, 120}, "The thief got away", 80);
    // Retry goes to the mission, while the menu button goes to the game like the other menu
    // buttons.
    ui::button(s, failedMission, "Retry", {-220, -100}, {360, 120}, "Try again", &mission,
               "Refresh_the_game");
    ui::goesBack(
        ui::button(s, failedMission, "Menu", {220, -100}, {360, 120}, "Menu", &game, "menu"));
    GameObject& busted = ui::panel(s, canvas, "Busted", Color::clear(), false);
    banner(s, busted, "Title", {0, 300}, {1100, 140}, "Busted! +1000 gold", kBanner, 76);
    // Shares the top centre of the HUD with the bomb score and the wanted stars, so these must not
    // be on screen together.
    GameObject& timerBox = ui::box(s, hud, "MissionTimer", {0, 470}, {300, 90});
    timerBox.addComponent<sd::Image>().color = kBox;
    auto& timerText = ui::label(s, timerBox, "Text", {0, 0}, {300, 90}, "04:0", 56);
    timerBox.setActive(false);
    GameObject& timerHost = s.create("MissionClock");
    // The clock has an object of its own, because the box that displays the time is switched on
    // and off and the failed and busted panels start hidden.
    auto& clock = timerHost.addComponent<Countdown_Timer>();
    clock.timer = sd::Ref<sd::Text>(&timerText);
    clock.lvlfailed = Obj(failedMission);
    clock.timertxt = Obj(timerBox);
    clock.cruser = Obj(chaseLine);
    // mission_1 and mission_circle further down are the same circle; deactivating it through one
    // field removes it for both.
    clock.mission_1 = Obj(circle);
    clock.busted_car = Obj(busted);
    clock.mini_map = Obj(thiefMap);
    clock.mission_circle = Obj(circle);
    clock.police_mission = Obj(policeHud);
    clock.speedycam = Obj(speedCams);
    clock.police_sound = Obj(siren);
    ui::goesBack(ui::button(s, busted, "Continue", {0, -300}, {360, 120}, "Continue", &clock,
                            "continue_game"));
    // Filled last, since it needs the panels, the timer box and the sound buttons made above.
    // Several fields are pairs for one object: Mission_1 and mission_window are the offer,
    // mytrigger and mission_circle the circle, speed_cam and speedycam the cameras.
    mission.Mission_1 = Obj(offer);
    mission.mytrigger = Obj(circle);
    mission.speed_cam = Obj(speedCams);
    mission.traffic_car = Obj(traffic);
    mission.dialogue = Obj(dialogue);
    mission.Instruction = sd::Ref<Dialough>(&dlg);
    mission.mission_window = Obj(offer);
    mission.cruzer = Obj(chaseLine);
    mission.timetext = Obj(timerBox);
    mission.missionfailed = Obj(failedMission);
    mission.speedycam = Obj(speedCams);
    mission.minimap = Obj(thiefMap);
    mission.mission_circle = Obj(circle);
    mission.volumeOn = Obj(volOn);
    mission.volumeOff = Obj(volOff);
    game.timeres_ = Obj(timerBox);

    // ---- Notices, dialogues, pause. --------------------------------------------------------
    GameObject& takedown = banner(s, canvas, "PoliceTakeDown", {0, 250}, {1000, 120},
                                  "Takedown! +100 cash", kBanner, 64);
    // The notice puts itself away after 2.5 seconds, so the game only has to activate it.
    takedown.addComponent<DisableAfterTime>().time = 2.5f;
    takedown.setActive(false);
    game.PoliceTakeDown = Obj(takedown);
    game.stuntTimer = Obj(stuntIntro(s, canvas));
    GameObject& welcome = ui::panel(s, canvas, "Welcome", Color::clear());
    ui::label(s, welcome, "Text", {0, 300}, {1200, 120}, "Let's drive!", 80);
    welcome.addComponent<Customs>();

    GameObject& complete = ui::panel(s, canvas, "LevelComplete", kPanel, false);
    game.LevelCompleteDialogue = Obj(complete);
    ui::label(s, complete, "Title", {0, 330}, {1000, 130}, "Level complete!", 90, kGold);
    ui::label(s, complete, "Reward", {0, 180}, {1000, 90}, "A new stunt level is open", 48);
    GameObject& dbl = ui::button(s, complete, "DoubleCash", {0, 20}, {520, 120},
                                 "Double gold (video)", &game, "DoubleCash")
                          .gameObject();
    // Hidden by default; the game shows it through double_cash_btn when the offer applies.
    dbl.setActive(false);
    game.double_cash_btn = Obj(dbl);
    // The buttons start at x = 380 and step by -380, so the list runs from right to left: Next at
    // 380, Restart at 0, Menu at -380. At 320 wide they leave gaps of 60.
    panelButtons(s, complete, game, {380, -300}, {-380, 0}, {320, 120},
                 {{"Next", "Next", "NextLevel"},
                  {"Restart", "Restart", "Restart"},
                  {"Menu", "Menu", "menu", ui::kPrimary, true}});
    GameObject& failed = ui::panel(s, canvas, "LevelFailed", kPanel, false);
    game.LevelFailDG = Obj(failed);
    ui::label(s, failed, "Title", {0, 300}, {1000, 130}, "Game over", 90);
    // Two buttons with a step of -400 land at 200 and -200, which keeps the pair centred.
    panelButtons(s, failed, game, {200, -300}, {-400, 0}, {320, 120},
                 {{"Restart", "Restart", "Restart"}, {"Menu", "Menu", "menu", ui::kPrimary, true}});
    GameObject& pauseMenu = ui::panel(s, canvas, "PauseMenu", kPanel, false);
    game.pause = Obj(pauseMenu);
    ui::label(s, pauseMenu, "Title", {0, 330}, {900, 120}, "Paused", 90);
    // A vertical step: the buttons stand at y = 140, 10 and -120, and with a height of 110 they
    // are 20 apart.
    panelButtons(s, pauseMenu, game, {0, 140}, {0, -130}, {380, 110},
                 {{"Resume", "Resume", "ResumeGame"},
                  {"Restart", "Restart", "Restart"},
                  {"Menu", "Menu", "menu", ui::kPrimary, true}});
    // A row below the menu column, at x = -420, 0 and 420, to choose how the car is steered. Each
    // entry gives the object's name, the caption and the method, so "Arrows" appears on screen as
    // "Buttons".
    panelButtons(s, pauseMenu, game, {-420, -300}, {420, 0}, {300, 100},
                 {{"Steering", "Wheel", "stering_controller"},
                  {"Tilt", "Tilt", "tilt_controller"},
                  {"Arrows", "Buttons", "arrow_controller"}});
}

}  // namespace content
