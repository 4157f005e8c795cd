// The mode scene "Gameplay" and the mode family's menu, built for real: the car and paint in
// play, stored values out of range, damage of police and thief cars, the speed camera's
// verdict, the wanted stars, and the small timed behaviours of the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/mode/FarTraffic.h"
#include "frontend/MainPanel.h"
#include "garage/CarSelection.h"
#include "garage/ColorPicker.h"
#include "platform/ads/AdSimulation.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/Renderer.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/traffic/Traffic.h"
#include "platform/ui/Image.h"
#include "play/Gamplay.h"
#include "police/Dialough.h"
#include "police/Missions_Trigger.h"
#include "police/PoliceChase.h"
#include "police/PoliceStars.h"
#include "police/SpeedCamera.h"
#include "police/SpeedCapture.h"
#include "police/WaypointController.h"
#include "scenery/LightAdjuster.h"
#include "scenery/weaponRotate.h"
#include "track/HealthBar.h"
#include "track/Health_freemode.h"

using namespace sd;

namespace {

// GoogleTest builds a new fixture for each test, so each one gets its own engine and an in-memory
// store, and no preference carries over from one test to the next.
class ModeScene : public ::testing::Test {
  protected:
    ModeScene() {
        // The store has to be in place before a scene is loaded, because the tests steer the
        // scenes through values written to it beforehand.
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        // Interstitials would cover the game (and hold its frames) after every menu press.
        auto& ads = engine.service<ads::AdSimulation>();
        ads.setFill(ads::Network::Primary, ads::Format::Interstitial, false);
        ads.setFill(ads::Network::Secondary, ads::Format::Interstitial, false);
    }
    // Preferences that steer the scene must be set before this call. The two frames let the scene
    // run briefly, so tests look at it in play and not in the state straight after building.
    void load(const std::string& scene) {
        engine.loadScene(scene);
        engine.frame();
        engine.frame();
    }
    // The instance is dereferenced unchecked, so call this only after a scene that has a Gamplay
    // in it was loaded.
    Gamplay& game() { return *Gamplay::instance; }
    GameObject& object(std::string_view path) {
        GameObject* g = engine.find(path);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    // A solid contact on OBJ from OTHER.
    void hit(GameObject& obj, GameObject& other) {
        // The contact goes straight to the object's handlers without any physics. Only the other
        // object and its collider are filled in, so what a test counts is the number of contacts,
        // not their force.
        Collision c;
        c.gameObject = &other;
        c.collider = other.getComponent<Collider>();
        engine.sendCollision(obj, 0, c);
    }
    PreferenceStore& prefs() { return engine.prefs(); }
    Engine engine;
};

// Reads the shared material on purpose: material() would give the renderer an instance of its own
// merely by being looked at. The car must have a child "Body" with a Renderer.
Color paintOf(GameObject& car) {
    return car.findChild("Body")->getComponent<Renderer>()->sharedMaterial()->color();
}

}  // namespace

TEST_F(ModeScene, TheChosenCarDrivesInTheChosenPaint) {
    struct Case {
        int car, colour;
        int expectCar;
        Color expectPaint;
        const char* warning;
    };
    const Color yellow{1, 0.92156863f, 0.015686275f, 1};
    // A car outside the list falls back to car 0, not to the nearer end: 9 gives 0, not 4. Colours
    // count from 1 in the stored value, and 7 has no paint, so that car keeps the yellow it was
    // built with.
    const Case cases[] = {
        {2, 3, 2, {1, 0, 0, 1}, nullptr},
        {4, 5, 4, {0, 0, 1, 1}, nullptr},
        {1, 7, 1, yellow, "Incorrect intelligence level."},  // the paint is left as it was
        {9, 0, 0, {1, 1, 1, 1}, "\"selectedCar\" 9 is out of range"},
        {-1, 4, 0, {0, 0, 0, 1}, "\"selectedCar\" -1 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << ", colour " << c.colour);
        LogCapture log;
        prefs().setInt("mode", 1);
        prefs().setInt("selectedCar", c.car);
        prefs().setInt("selectedcolor", c.colour);
        load("Gameplay");
        // Exactly one of the five cars may be active, so the four others are checked to be off as
        // well.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(game().police_cars[i]->activeSelf(), i == c.expectCar) << "car " << i;
        GameObject& car = *game().police_cars[c.expectCar];
        // The current controller must follow the choice too, since other tests here reach the
        // player's car through it.
        EXPECT_EQ(CarController::current(), car.getComponent<CarController>());
        EXPECT_EQ(paintOf(car), c.expectPaint);
        EXPECT_LT(distance(car.transform().position(), game().car_pos->transform().position()),
                  1.0f);
        // A null warning means the log is not looked at; it does not demand silence.
        if (c.warning) {
            EXPECT_TRUE(log.contains(c.warning));
        }
    }
}

// A fall before any save point puts the car back where it started (in stunt mode, at the start
// of the level played), not at the world's origin; a save point moves the put-back above it;
// the third fall ends the run.
TEST_F(ModeScene, FallsPutTheCarBackAtItsStartThenAtTheSavePointAndTheThirdFails) {
    struct Case {
        int mode, level, car;
    };
    for (Case c : {Case{1, 0, 0}, Case{4, 3, 2}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", stunt level " << c.level);
        LogCapture log;
        prefs().setInt("mode", c.mode);
        prefs().setInt("stuntLevels", c.level);
        prefs().setInt("selectedCar", c.car);
        load("Gameplay");
        GameObject& car = *game().police_cars[static_cast<size_t>(c.car)];
        const Transform& start =
            (c.mode == 4 ? *game().StuntPositions[static_cast<size_t>(c.level)] : *game().car_pos)
                .transform();
        // The car in play starts there; in stunt mode it keeps the top speed it was bought
        // for (the Muscle's 195), while the scene's own car is held to the stunt top speed.
        EXPECT_LT(distance(car.transform().position(), start.position()), 0.5f);
        if (c.mode == 4) {
            EXPECT_FLOAT_EQ(car.getComponent<CarController>()->maxspeed, 195);
            EXPECT_FLOAT_EQ(game().police_cars[0]->getComponent<CarController>()->maxspeed, 170);
        }
        // The volumes, far from anything the physics could touch them with.
        Scene& scene = *engine.activeScene();
        auto volume = [&](const char* name, const char* tag, Vec3 at) -> Collider& {
            GameObject& g = scene.create(name);
            g.tag = tag;
            g.transform().setPositionAndRotation(at, Quat::euler(0, 90, 0));
            auto& box = g.addComponent<BoxCollider>();
            box.isTrigger = true;
            return box;
        };
        Collider& fall = volume("Fall", "GameOver", {0, -500, 0});
        Collider& save = volume("Save", "SavePoint", {600, -500, 600});
        auto fallFrom = [&](Vec3 at) {
            car.getComponent<CarController>()->placeAt(at, Quat::euler(0, 45, 0));
            engine.sendTrigger(car, 0, fall);
        };
        fallFrom({300, -400, 300});
        EXPECT_LT(distance(car.transform().position(), start.position()), 0.01f);
        EXPECT_GT(dot(car.transform().forward(), start.forward()), 0.999f);
        engine.sendTrigger(car, 0, save);
        EXPECT_FALSE(save.gameObject().activeSelf());
        // A down-force zone the scene left without its DownForce is reported, not followed.
        engine.sendTrigger(car, 0, volume("Zone", "downforce", {-600, -500, -600}));
        EXPECT_TRUE(log.contains("has no DownForce"));
        fallFrom({300, -400, 300});
        EXPECT_LT(distance(car.transform().position(), Vec3{600, -497, 600}), 0.01f);
        EXPECT_GT(dot(car.transform().forward(), Vec3{1, 0, 0}), 0.999f);
        EXPECT_FALSE(game().LevelFailDG->activeSelf());
        fallFrom({300, -400, 300});  // no respawn left
        engine.runSeconds(0.3);
        EXPECT_TRUE(game().LevelFailDG->activeSelf());
    }
}

TEST_F(ModeScene, AStuntLevelOutsideTheListPlaysTheNearerEnd) {
    struct Case {
        int stored;
        const char* level;
        int repaired;
    };
    for (Case c : {Case{40, "Level 22(Clone)", 21}, Case{-3, "Level 1(Clone)", 0}}) {
        SCOPED_TRACE(c.stored);
        LogCapture log;
        prefs().setInt("mode", 4);
        prefs().setInt("stuntLevels", c.stored);
        load("Gameplay");
        EXPECT_NE(engine.find(c.level), nullptr);
        EXPECT_TRUE(log.contains(sd::cat("\"stuntLevels\" ", c.stored, " is outside 0 to 21")));
        // Repaired in the store and in the controller, so Next moves on from the level played.
        EXPECT_EQ(prefs().getInt("stuntLevels"), c.repaired);
        EXPECT_EQ(game().stuntLevel(), c.repaired);
    }
}

TEST_F(ModeScene, PoliceCarGoesDownAtTheTenthRamAndOnlyOnce) {
    prefs().setInt("mode", 2);
    load("Gameplay");
    GameObject& police = object("PoliceCar(Clone)");
    auto& health = *police.getComponent<HealthBar>();
    GameObject& player = *game().police_cars[0];
    GameObject& wall = object("City/CityEdge/Wall 1");
    hit(police, wall);  // only the player's car does damage
    EXPECT_FLOAT_EQ(health.Health->fillAmount(), 1.0f);
    // Checking after nine rams and again after the tenth pins the exact number: the bar must still
    // show something at nine.
    for (int i = 0; i < 9; ++i) hit(police, player);
    EXPECT_FALSE(health.dead);
    EXPECT_GT(health.Health->fillAmount(), 0.0f);
    hit(police, player);
    EXPECT_TRUE(health.dead);
    // The tenth ram does everything at once: it pays 100 Cash, stops the chase, shows the
    // take-down message and adds a wanted star.
    EXPECT_EQ(prefs().getInt("Cash"), 100);
    EXPECT_FALSE(police.getComponent<PoliceChase>()->engineRunning);
    EXPECT_TRUE(game().PoliceTakeDown->activeSelf());
    auto& stars = *engine.findObjectOfType<PoliceStars>();
    EXPECT_EQ(stars.starNum, 1);
    // Further contacts with a car already down must neither pay again nor add a star.
    hit(police, player);
    hit(police, wall);
    EXPECT_EQ(prefs().getInt("Cash"), 100);
    EXPECT_EQ(stars.starNum, 1);
}

TEST_F(ModeScene, WantedStarsStopAtTheFifthAndReinforcementsComeTwice) {
    prefs().setInt("mode", 2);
    load("Gameplay");
    auto& stars = *engine.findObjectOfType<PoliceStars>();
    stars.StarUpdate();
    ASSERT_EQ(stars.activecars.size(), 1u);  // one at once ...
    engine.runSeconds(5.1);
    EXPECT_EQ(stars.activecars.size(), 2u);  // ... and one five seconds later
    for (int i = 0; i < 5; ++i) stars.StarUpdate();
    // The number stops at 4, the index of the last of the five stars, although StarUpdate has been
    // called six times by now.
    EXPECT_EQ(stars.starNum, 4);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(stars.Stars[i]->activeSelf()) << "star " << i + 1;
    // With four or more in play no one else is called.
    const size_t before = stars.activecars.size();
    engine.runSeconds(5.1);
    // This call comes when the scheduled cars have arrived, so it must add nothing to the 4 + 2 =
    // 6 in play.
    stars.StarUpdate();
    EXPECT_EQ(stars.activecars.size(), before + 2);  // only the calls scheduled earlier
}

TEST_F(ModeScene, ThiefIsBustedAtTheFifthRam) {
    prefs().setInt("mode", 1);
    load("Gameplay");
    // The mission's thief: spawned as the mission's confirm does.
    GameObject& circle = object("FreeRoamMissions/MissionCircle");
    auto& mission = *circle.getComponent<Missions_Trigger>();
    mission.dlog_m_1();
    mission.dlog_m_1();  // a second confirm replaces the first thief
    mission.dlog_mission_1();
    engine.frame();
    auto thieves = engine.findObjectsOfType<Health_freemode>();
    // Exactly one thief shows that the second confirm removed the first one and did not just add
    // another.
    ASSERT_EQ(thieves.size(), 1u);
    Health_freemode& h = *thieves[0];
    GameObject& player = *game().police_cars[0];
    // Four rams leave the thief going and the fifth stops him, half of what a police car takes.
    // The reward is paid in GoldAmount, not in Cash, and a sixth ram pays nothing more.
    for (int i = 0; i < 4; ++i) hit(h.gameObject(), player);
    EXPECT_FALSE(h.dead);
    hit(h.gameObject(), player);
    EXPECT_TRUE(h.dead);
    EXPECT_EQ(prefs().getInt("GoldAmount"), 1000);
    hit(h.gameObject(), player);
    EXPECT_EQ(prefs().getInt("GoldAmount"), 1000);
    // A scene without thief cars sends none, and says so.
    LogCapture log;
    // With the list emptied, a confirm cannot spawn a replacement. After a second the busted thief
    // is gone too, so none is left in the scene.
    mission.thiefcar.clear();
    mission.dlog_m_1();
    EXPECT_TRUE(log.contains("no thief car or spawn point"));
    engine.runSeconds(1);
    EXPECT_TRUE(engine.findObjectsOfType<Health_freemode>().empty());
}

TEST_F(ModeScene, SpeedCameraPassesOnlyAboveTheRequiredSpeed) {
    prefs().setInt("mode", 1);
    load("Gameplay");
    auto& camera = *game().police_cars[0]->getComponent<SpeedCamera>();
    GameObject& point = object("SpeedCameras/SpeedCamera 1");
    auto& capture = *point.getComponent<SpeedCapture>();
    // The speeds below are picked around 100, so the test stops here if the scene asks for another
    // speed.
    ASSERT_FLOAT_EQ(capture.RequiredSpeed, 100);
    // Exactly the required speed is not enough: the slow panel opens, the point stays available
    // for another try and the game keeps running.
    camera.judge(100.0f, point);
    EXPECT_TRUE(camera.slow->activeSelf());
    EXPECT_FALSE(camera.high->activeSelf());
    EXPECT_EQ(camera.req_speed->text, "100");
    EXPECT_TRUE(point.activeSelf());
    EXPECT_EQ(engine.time().timeScale, 1);
    camera.judge(87.9f, point);
    // The captured speed drops its fraction instead of rounding: 87.9 is shown as 87.
    EXPECT_EQ(capture.CapturedSpeedText->text, "87");
    // The smallest step above the limit passes. This panel shows the decimals, so a driver does
    // not read 100 next to a required 100.
    camera.judge(100.01f, point);
    EXPECT_TRUE(camera.high->activeSelf());
    EXPECT_EQ(camera._currentspeed->text, "100.01");
    // A passed point is switched off so it cannot be passed twice, and game time stands still
    // until Continue().
    EXPECT_FALSE(point.activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0);
    EXPECT_EQ(prefs().getInt("GoldAmount"), 0);  // paid on continue only
    camera.Continue();
    // The second Continue() must pay nothing: the total stays at 300 and the game runs on at
    // normal speed.
    camera.Continue();
    EXPECT_EQ(prefs().getInt("GoldAmount"), 300);
    EXPECT_EQ(engine.time().timeScale, 1);
}

TEST_F(ModeScene, DialogueBarTypesACharacterAFrame) {
    load("Gameplay");
    // The bar is looked up before its dialogue is shown, hence the true, which lets the search
    // take in inactive objects.
    auto& bar = *engine.findObjectOfType<Dialough>(true);
    engine.find("Canvas")
        ->findChild("MissionDialogue")
        ->setActive(true);  // the bar types while shown
    // The pause is far shorter than a frame, so it is over by the next one and the typing advances
    // by one character a frame.
    bar.TimePause = 0.0001f;
    bar.ShowDlgBar("abc");
    // The first character appears inside ShowDlgBar itself, before a frame has run.
    EXPECT_EQ(bar.DlgBar_Text->text, "a");
    engine.frame();
    EXPECT_EQ(bar.DlgBar_Text->text, "ab");
    bar.ShowDlgBar("xy");  // a new text replaces the one being typed
    EXPECT_EQ(bar.DlgBar_Text->text, "x");
    engine.frame();
    // One frame completes "xy"; the second one runs past the end of the text and must change
    // nothing.
    engine.frame();
    EXPECT_EQ(bar.DlgBar_Text->text, "xy");
    // An empty text clears the bar at once, and there is nothing to type, so typing is over a
    // frame later.
    bar.ShowDlgBar("");
    EXPECT_EQ(bar.DlgBar_Text->text, "");
    engine.frame();
    EXPECT_FALSE(bar.typing());
}

TEST(ModeBehaviours, AMoverWithOneWaypointReachesItAndStays) {
    Engine engine;
    Scene& s = engine.emptyScene("Test");
    GameObject& point = s.create("Point");
    point.transform().setPosition({3, 0, 4});
    GameObject& mover = s.create("Mover");
    mover.addComponent<WaypointController>().waypoints.emplace_back(point);
    engine.runSeconds(0.5);
    // The point is 5 units from the origin, as 3, 0, 4 makes a right triangle. Half a second at 5
    // units a second leaves 2.5, and the tolerance allows for a frame's step.
    EXPECT_NEAR(distance(mover.transform().position(), {3, 0, 4}), 2.5f, 0.1f);  // 5 units a second
    // Far longer than the half second still needed, so the mover also has to stay on its only
    // waypoint after reaching it.
    engine.runSeconds(2);
    EXPECT_LT(distance(mover.transform().position(), {3, 0, 4}), 1e-4f);
    // One without a route stays put, with a warning.
    LogCapture log;
    GameObject& lost = s.create("Lost");
    lost.transform().setPosition({1, 2, 3});
    lost.addComponent<WaypointController>();
    engine.runSeconds(0.5);
    EXPECT_EQ(lost.transform().position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(log.contains("no waypoints"));
}

TEST(ModeBehaviours, LightAdjusterStopsAtItsMaximumOrPingPongsBelowIt) {
    Engine engine;
    Scene& s = engine.emptyScene("Test");
    GameObject& once = s.create("Once");
    once.addComponent<Light>();
    auto& a = once.addComponent<LightAdjuster>();
    // This one does not repeat: on reaching maxRange it clears its own changeRange flag, which is
    // how the end is recognised below.
    a.changeRange = true;
    a.rangeSpeed = 4;
    a.maxRange = 10;
    GameObject& loop = s.create("Loop");
    loop.addComponent<Light>();
    auto& b = loop.addComponent<LightAdjuster>();
    b.changeIntensity = b.repeatIntensity = true;
    b.intensitySpeed = 4;
    b.maxIntensity = 10;
    // The highest value is tracked frame by frame, because where a ping-pong happens to stand at
    // the end says nothing about its peak.
    float highest = 0;
    for (int f = 0; f < 600; ++f) {
        engine.frame();
        highest = std::max(highest, loop.getComponent<Light>()->intensity);
    }
    EXPECT_FALSE(a.changeRange);
    EXPECT_NEAR(once.getComponent<Light>()->range, 10, 0.1f);
    // The two bounds belong together: the intensity never goes past its maximum of 10, yet comes
    // close enough to show that it does not turn back early.
    EXPECT_LE(highest, 10.0f);
    EXPECT_GT(highest, 9.5f);
}

TEST_F(ModeScene, PaintShopPreviewsLockedPaintsAndSellsAtItsPrice) {
    prefs().setInt("menuFamily", 1);
    prefs().setInt("GoldAmount", 1000);
    load("MainMenu");
    auto& panel = *engine.findObjectOfType<MainPanel>();
    panel.Play_Game();
    engine.frame();
    auto& paints = *engine.findObjectOfType<ColorPicker>();
    // The first paint is already owned when the shop opens, without a purchase.
    EXPECT_EQ(prefs().getInt("color1"), 1);
    paints.ColorChange(3);  // locked: a preview only
    GameObject& shown = *paints.car;
    // The preview repaints the car on show, but the choice is not stored until the paint is
    // bought.
    EXPECT_EQ(paintOf(shown), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(prefs().hasKey("selectedcolor"));
    EXPECT_TRUE(paints.buybtn->activeSelf());
    // The balance equals the price of 1000, so the purchase must accept equality and leave exactly
    // 0. Buying also makes the paint the selected one.
    paints.buy();  // exactly the price
    EXPECT_EQ(prefs().getInt("GoldAmount"), 0);
    EXPECT_EQ(prefs().getInt("color3"), 1);
    EXPECT_EQ(prefs().getInt("selectedcolor"), 3);
    EXPECT_TRUE(paints.playbtn->activeSelf());
    paints.ColorChange(5);
    paints.buy();  // no gold left: nothing changes hands and the owned paint stays chosen
    EXPECT_EQ(prefs().getInt("color5"), 0);
    // Paint 5 is only being previewed, so the stored choice must still be 3, the last paint that
    // was paid for.
    EXPECT_EQ(prefs().getInt("selectedcolor"), 3);
    EXPECT_TRUE(paints.buybtn->activeSelf());
    paints.ColorChange(9);  // no such paint: nothing happens
    EXPECT_EQ(prefs().getInt("selectedcolor"), 3);
}

TEST_F(ModeScene, CarPickerOpensOnTheStoredCarAndBuysAtItsPrice) {
    struct Case {
        int stored, shown;
    };
    // 4 is the last car and valid. Both 7 and -2 open on car 0, so a bad value is not moved to the
    // nearer end.
    for (Case c : {Case{4, 4}, Case{7, 0}, Case{-2, 0}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        // This clears the purchases and choices of the case before it, and menuFamily as well,
        // which is why that is written again each time.
        prefs().deleteAll();
        prefs().setInt("menuFamily", 1);
        prefs().setInt("selectedCar", c.stored);
        load("MainMenu");
        engine.findObjectOfType<MainPanel>()->Play_Game();
        engine.frame();
        auto& picker = *engine.findObjectOfType<CarSelection>();
        EXPECT_EQ(picker.i, c.shown);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(picker.cars[i]->activeSelf(), i == c.shown);
        // The list does not wrap round: the forward button is hidden on the last car and the back
        // button on the first.
        EXPECT_EQ(picker.NXTBTN->activeSelf(), c.shown != 4);
        EXPECT_EQ(picker.BCKBTN->activeSelf(), c.shown != 0);
    }
    auto& picker = *engine.findObjectOfType<CarSelection>();
    // The last case stored -2, so the picker stands on car 0 here and one step leads to car 1.
    picker.Next();
    const int price = picker.prices[1];
    // One coin short: the purchase is refused, the gold stays as it was and the car can still be
    // bought.
    prefs().setInt("GoldAmount", price - 1);
    picker.Buy();
    EXPECT_EQ(prefs().getInt("car1"), 0);
    EXPECT_EQ(prefs().getInt("GoldAmount"), price - 1);
    EXPECT_TRUE(picker.buybtn->activeSelf());
    prefs().setInt("GoldAmount", price);
    // The exact price is enough, and the car bought also becomes the selected one.
    picker.Buy();
    EXPECT_EQ(prefs().getInt("car1"), 1);
    EXPECT_EQ(prefs().getInt("GoldAmount"), 0);
    EXPECT_EQ(prefs().getInt("selectedCar"), 1);
    EXPECT_TRUE(picker.playbtn->activeSelf());
}

TEST(ModeBehaviours, ShowcaseTurntableSettlesAtATenthOfADegreeAFrame) {
    Engine engine;
    Scene& s = engine.emptyScene("Test");
    GameObject& pivot = s.create("Pivot");
    GameObject& cam = s.create("Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().fieldOfView = 45;
    auto& turn = cam.addComponent<weaponRotate>();
    turn.vehicleRoot = Ref<GameObject>(pivot);
    // Both the turning speed and the field of view, which starts at 45, approach their final
    // values gradually, so the test allows them a long time to settle.
    engine.runSeconds(20);
    EXPECT_NEAR(turn.x, 0.1f, 1e-3f);
    EXPECT_NEAR(cam.getComponent<Camera>()->fieldOfView, 60, 0.5f);
    EXPECT_NEAR(distance(cam.transform().position(), {}), 10, 1e-3f);  // circling the pivot
}

namespace {
// Metres from P to the closed polyline POINTS, on the ground plane.
float offRoute(const std::vector<Vec3>& points, Vec3 p) {
    // The large start value is also the result for an empty list, so a missing route fails the
    // checks that ask for a small distance.
    float best = 1e9f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point back to the first, which closes the loop.
        Vec3 a = points[i], b = points[(i + 1) % points.size()];
        a.y = b.y = p.y = 0;
        const Vec3 ab = b - a;
        // t is how far along the segment the nearest point lies. With a at (0,0,0), b at (10,0,0)
        // and p at (4,0,3), it is 40 / 100 = 0.4 and the distance is 3. The clamp keeps the point
        // between the two ends, and the small minimum avoids dividing by zero when two points
        // coincide.
        const float t = std::clamp(dot(p - a, ab) / std::max(dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, distance(p, a + ab * t));
    }
    return best;
}
}  // namespace

// Far traffic leaves the simulation but keeps driving its lane; the player's car coming near
// wakes it at the speed it had, on its wheels.
TEST_F(ModeScene, FarTrafficDrivesItsLaneAsleepAndWakesWhenTheCarComesNear) {
    prefs().setInt("mode", 1);
    load("Gameplay");
    engine.runSeconds(3);
    auto* far = engine.findObjectOfType<content::FarTraffic>();
    ASSERT_NE(far, nullptr);
    ASSERT_GT(far->sleeping(), 0);
    TrafficSpawner* spawner = far->spawners[0].get();
    const std::vector<Vec3> lane = spawner->route->points();
    GameObject* sleeper = nullptr;
    // A sleeping car is recognised by its disabled Rigidbody. If several sleep, the last one in
    // the list is taken.
    for (const auto& car : spawner->cars())
        if (!car->getComponent<Rigidbody>()->enabled()) sleeper = car.get();
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->getComponent<SimpleCar>()->enabled());
    const Vec3 before = sleeper->transform().position();
    for (int i = 0; i < 4; ++i) {
        engine.runSeconds(1);
        // The sleeper may come near the player by itself. Once it is awake, the check for sleeping
        // cars no longer applies to it, so the loop ends.
        if (sleeper->getComponent<Rigidbody>()->enabled()) break;
        EXPECT_LT(offRoute(lane, sleeper->transform().position()), 3.0f) << "keeps to its lane";
    }
    // Its body is disabled, so this movement cannot come from the physics: the transform itself
    // has to be carried along the lane.
    EXPECT_GT(distance(before, sleeper->transform().position()), 20.0f) << "drives on asleep";

    // The player's car 25 m behind it: awake within a tenth of a second, already moving.
    const Vec3 at = sleeper->transform().position() - sleeper->transform().forward() * 25.0f;
    // The player's car takes over the sleeper's heading, so it stands behind it facing the same
    // way.
    const float yaw = sleeper->transform().rotation().eulerAngles().y;
    ASSERT_TRUE(car::teleport(engine, CarController::current()->gameObject().path(),
                              at + Vec3{0, 0.5f, 0}, yaw));
    engine.runSeconds(0.15);
    auto* rb = sleeper->getComponent<Rigidbody>();
    ASSERT_TRUE(rb->enabled());
    EXPECT_FALSE(rb->isKinematic());
    ASSERT_NE(sleeper->getComponent<SimpleCar>()->vehicle(), nullptr);
    // Velocity is in metres a second, and 3.6 turns it into km/h, so 20 km/h is about 5.6 m/s. A
    // car woken from standstill would not have this speed so soon.
    EXPECT_GT(rb->velocity().length() * 3.6f, 20.0f);
    engine.runSeconds(2);
    // An up vector with a height of 0.9 allows a lean of about 25 degrees, so a car on its side or
    // roof fails.
    EXPECT_GT(sleeper->transform().up().y, 0.9f) << "on its wheels";
    EXPECT_GT(sleeper->getComponent<SimpleCar>()->speedKmh(), 20.0f) << "drives on";
    EXPECT_LT(offRoute(lane, sleeper->transform().position()), 4.0f);
}

// The city's traffic, asleep and awake, is the same on every run: two scenes driven the same way
// put every traffic car in the same place.
TEST(ModeCity, TrafficRunsTheSameEveryTime) {
    // Each run builds its own engine and store and drops them at the end, so the second one cannot
    // take over anything from the first through them.
    auto run = [] {
        Engine engine;
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.prefs().setInt("mode", 1);
        engine.loadScene("Gameplay");
        engine.runFrames(3);
        // An autopilot drives the player's car round the thief route, so the traffic is compared
        // around a moving car and not a parked one.
        auto& pilot = CarController::current()->gameObject().addComponent<WaypointAutopilot>();
        std::vector<Vec3> loop;
        for (auto& w : engine.find("City/ThiefRoute")->children())
            loop.push_back(w->transform().position());
        pilot.targetSpeed = 70;
        pilot.follow(loop, true);
        engine.runSeconds(20);
        std::vector<Vec3> at;
        int asleep = 0;
        for (auto* far : engine.findObjectsOfType<content::FarTraffic>()) {
            asleep += far->sleeping();
            for (const auto& spawner : far->spawners)
                for (const auto& car : spawner->cars()) at.push_back(car->transform().position());
        }
        // Without a sleeping car at the end, the comparison would say nothing about traffic that
        // is asleep.
        EXPECT_GT(asleep, 0);
        // The positions are returned as values, because the cars are gone with the engine when the
        // lambda ends.
        return at;
    };
    const std::vector<Vec3> first = run(), second = run();
    // The fixed number keeps two empty lists from passing as equal.
    ASSERT_EQ(first.size(), 10u);
    ASSERT_EQ(second.size(), first.size());
    // No tolerance here: the smallest difference in the order or length of the steps would grow
    // over 20 seconds, and it should show.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(distance(first[i], second[i]), 0.0f) << "traffic car " << i;
}

// The pieces must come out of the fireball, up and away, and come to rest on the road: not
// fall through it while their colliders are off, nor all fly the one way they were placed.
TEST_F(ModeScene, ATakedownThrowsDebrisUpAndAwayThatComesToRestOnTheRoad) {
    prefs().setInt("mode", 2);
    load("Gameplay");
    GameObject& police = object("PoliceCar(Clone)");
    GameObject& player = *game().police_cars[0];
    // Ten rams by the player take a police car down, which is what sets off the blast.
    for (int i = 0; i < 10; ++i) hit(police, player);
    GameObject& blast = *police.findChild("Blast");
    ASSERT_TRUE(blast.activeInHierarchy());
    const Vec3 origin = police.transform().position();
    std::vector<GameObject*> pieces;
    for (int i = 1; i <= 6; ++i) pieces.push_back(blast.findChild("Debris " + std::to_string(i)));
    // The test stops here if a piece was not found, because the lines below use the pointers
    // without checking them.
    ASSERT_EQ(std::count(pieces.begin(), pieces.end(), nullptr), 0);
    const float startY = pieces[0]->transform().position().y;
    float highest = startY;
    // The height is sampled in each frame, since the pieces rise and fall again before the loop is
    // over.
    for (int f = 0; f < 60 * 4; ++f) {
        engine.frame();
        for (GameObject* p : pieces) highest = std::max(highest, p->transform().position().y);
    }
    EXPECT_GT(highest, startY + 1.0f) << "no piece was thrown upward";
    int onRoad = 0;
    for (GameObject* p : pieces) {
        const Vec3 at = p->transform().position();
        // With the road 0.6 below the origin, the limit of 1.0 leaves 0.4 for how a piece lies,
        // but none for one that sank through.
        EXPECT_GT(at.y, origin.y - 1.0f) << p->name << " fell through the road";  // road 0.6 below
        EXPECT_GT(std::hypot(at.x - origin.x, at.z - origin.z), 1.5f) << p->name;
        // The colliders are off while the pieces leave the fireball and must be on again by now,
        // or nothing would hold them on the road.
        EXPECT_TRUE(p->getComponent<Collider>()->enabled()) << p->name;
        onRoad += at.y < origin.y;  // lower than the car's middle: not on its roof
    }
    // Four of the six are enough, as a piece may end up on top of something.
    EXPECT_GE(onRoad, 4) << "the pieces should have come down";
}
