// The boost button's gauge (drain, refill, a press on an empty gauge) and the ramp slow motion,
// on small scenes holding just what each component reads.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/look/Animator.h"
#include "platform/look/PostProcessVolume.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/TrailRenderer.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "play/Custom.h"
#include "track/jump.h"
#include "track/noscontroller.h"

using namespace sd;

namespace {

// Tests compare these with EXPECT_EQ, so each channel, the zero alpha included, has to match what
// the boost sets.
constexpr Color kBoostAmbient{149 / 255.0f, 148 / 255.0f, 183 / 255.0f, 0};
constexpr Color kNormalAmbient{197 / 255.0f, 197 / 255.0f, 197 / 255.0f, 0};

// The run controller with only the fields the boost and the ramp read. It stays disabled, so
// its own start (which needs the whole gameplay scene) never runs.
Custom& standInCustom(Scene& s) {
    // Disabling comes before any frame has run, and the instance is set by hand so that code
    // looking up Custom::instance finds this object.
    auto& custom = s.create("GameManager").addComponent<Custom>();
    custom.setEnabled(false);
    Custom::instance = Ref<Custom>(&custom);
    return custom;
}

// The driving interface of the TK gameplay scene: camera, gas pedal, gauge, boost button
// wired by pointer events, post-processing volume, two trail sets and the player car.
class BoostFixture : public ::testing::Test {
  protected:
    BoostFixture() : scene(engine.emptyScene("TK_Gameplay")) {
        engine.setPrefs(PreferenceStore::inMemory());
        custom = &standInCustom(scene);

        camera = &scene.create("Camera").addComponent<Animator>();
        pedal = &scene.create("GasPedal").addComponent<GasPedal>();
        GameObject& button = scene.create("NOS");
        gauge = &scene.create("Gauge", button).addComponent<Image>();
        gauge->imageType = ImageType::Filled;
        volume = &scene.create("PostProcess").addComponent<PostProcessVolume>();
        volume->profile.addChromaticAberration();

        GameObject& car = scene.create("Car0(Clone)");
        car.tag = "Player";
        // Facing +x: the push must follow the car, not the world.
        car.transform().setRotation(Quat::euler({0, 90, 0}));
        body = &car.addComponent<Rigidbody>();
        // Without gravity the car does not pick up speed by falling, so a test can put a change in
        // its velocity down to the boost.
        body->setUseGravity(false);
        custom->My_corolla_car = Ref<GameObject>(&car);
        custom->corolla_car = Ref<Rigidbody>(body);

        GameObject& host = scene.create("BoostController");
        nos = &host.addComponent<noscontroller>();
        nos->_rccCam = Ref<GameObject>(&camera->gameObject());
        nos->_gas = Ref<GameObject>(&pedal->gameObject());
        nos->_img = Ref<GameObject>(&gauge->gameObject());
        nos->vol = Ref<PostProcessVolume>(volume);
        nos->nos_button = Ref<GameObject>(&button);
        // The fixture's own list fills in turn from both sets: trials0, trails0, trials1, trails1.
        // Index 3 is therefore the second trail of the second set, which the short-set test relies
        // on.
        for (int i = 0; i < 2; ++i) {
            nos->trails.emplace_back(&trail("trials", i));
            nos->trails1.emplace_back(&trail("trails", i));
        }

        auto& events = button.addComponent<EventTrigger>();
        // The handlers are bound by name, so press() and release() go through the pointer events
        // to reach the controller's mouseDown and mouseUp.
        events.pointerDown.add(*nos, "mouseDown");
        events.pointerUp.add(*nos, "mouseUp");
        pointer = &events;
    }

    GameObject& trail(const std::string& tag, int i) {
        GameObject& g = scene.create(cat(tag, i));
        g.tag = tag;
        // Trails start dark, so trailsEmitting() counts just those the boost has lit.
        g.addComponent<TrailRenderer>().emitting = false;
        trails.push_back(g.getComponent<TrailRenderer>());
        return g;
    }

    void press() { pointer->onPointerDown(); }
    void release() { pointer->onPointerUp(); }
    float fill() const { return gauge->fillAmount(); }
    Color ambient() { return engine.service<RenderSettings>().ambientLight(); }
    float aberration() const { return volume->profile.chromaticAberration.intensity; }
    int trailsEmitting() const {
        int n = 0;
        for (auto* t : trails) n += t->emitting ? 1 : 0;
        return n;
    }

    // The engine must be declared before the scene: members are initialised in declaration order,
    // and the constructor takes the scene reference from the engine.
    Engine engine;
    Scene& scene;
    Custom* custom = nullptr;
    Animator* camera = nullptr;
    GasPedal* pedal = nullptr;
    Image* gauge = nullptr;
    PostProcessVolume* volume = nullptr;
    Rigidbody* body = nullptr;
    noscontroller* nos = nullptr;
    EventTrigger* pointer = nullptr;
    std::vector<TrailRenderer*> trails;
};

TEST_F(BoostFixture, HeldFromFullEmptiesInFourSecondsThenHidesTheButtonAndZoomsOut) {
    // One frame lets the controller start before the press. The gauge is then asserted full, since
    // the four seconds are counted from a fill of 1.
    engine.frame();
    ASSERT_EQ(noscontroller::instance.get(), nos);
    ASSERT_FLOAT_EQ(fill(), 1);

    press();
    EXPECT_EQ(ambient(), kBoostAmbient);
    EXPECT_FLOAT_EQ(aberration(), 1);
    EXPECT_EQ(trailsEmitting(), 4);

    int frames = 0;
    // The frame limit ends the loop even if the gauge never drains; the count check below then
    // fails instead of the test hanging.
    while (fill() > 0 && frames < 1000) {
        engine.frame();
        ++frames;
        // The frame that empties the gauge also lets go of the pedal and hides the button, so the
        // held state is checked just while something is left.
        if (fill() > 0) {
            ASSERT_TRUE(pedal->pressed) << "the pedal is held while boosting";
            ASSERT_TRUE(nos->nos_button->activeSelf());
        }
    }
    // 4 s at 60 frames a second, give or take the last frame's rounding.
    EXPECT_NEAR(frames, 240, 1);
    EXPECT_FALSE(nos->nos_button->activeSelf());
    EXPECT_FALSE(pedal->pressed);
    // Running dry ends the hold although the pointer is still down; ranEmpty() records that until
    // the release at the end of the test.
    EXPECT_TRUE(nos->ranEmpty());
    EXPECT_FALSE(nos->held());
    EXPECT_EQ(camera->triggerCount("zoomOut"), 2) << "once by the release, once by the empty gauge";
    EXPECT_FLOAT_EQ(aberration(), 0);
    EXPECT_EQ(trailsEmitting(), 0);
    EXPECT_EQ(ambient(), kNormalAmbient);

    // Pushed by 0.1 a frame along the car's own forward (world +x here), whatever its mass.
    Vec3 v = body->velocity();
    // About 240 frames at 0.1 each give a speed near 24; the tolerance of 0.5 is worth five frames
    // of push.
    EXPECT_NEAR(v.x, 0.1f * static_cast<float>(frames), 0.5f);
    EXPECT_NEAR(v.z, 0, 0.05f);

    // The two waits bracket the half second: still hidden after 0.4 s, shown after 0.55 s.
    engine.runSeconds(0.4);
    EXPECT_FALSE(nos->nos_button->activeSelf());
    engine.runSeconds(0.15);
    EXPECT_TRUE(nos->nos_button->activeSelf()) << "shown again 0.5 s later";

    release();  // the finger comes up after the gauge ran out
    EXPECT_FALSE(nos->ranEmpty());
}

TEST_F(BoostFixture, ReleasedAtHalfIsFullFiveSecondsLaterAndFreezesWhilePaused) {
    engine.frame();
    press();
    while (fill() > 0.5f) engine.frame();
    release();
    // The loop stops on the first frame at or below half, which can be a drain step (1/240, about
    // 0.004) lower, so the real value is kept for the comparison after the pause.
    const float atRelease = fill();
    EXPECT_NEAR(atRelease, 0.5f, 0.01f);
    EXPECT_FALSE(pedal->pressed);
    EXPECT_EQ(camera->triggerCount("zoomOut"), 1);

    // Frames go on running at time scale 0, so a refill counted in real time would add 0.1 here.
    engine.time().timeScale = 0;
    engine.runSeconds(1);
    EXPECT_FLOAT_EQ(fill(), atRelease) << "the gauge moves in game time";
    engine.time().timeScale = 1;

    // The refill adds 0.1 a second, against a drain of 0.25. From just under 0.5, 4.9 s brings it
    // to about 0.99, and 0.2 s more reaches 1, where it stops.
    engine.runSeconds(4.9);
    EXPECT_LT(fill(), 1);
    EXPECT_GT(fill(), 0.98f);
    engine.runSeconds(0.2);
    EXPECT_FLOAT_EQ(fill(), 1);
}

TEST_F(BoostFixture, PressOnAnEmptyGaugeOnlyCoolsTheLightAndHoldsTheRefill) {
    engine.frame();
    // Emptied by hand after the starting frame, so this press begins with nothing left, unlike a
    // hold that runs dry and hides the button.
    gauge->setFillAmount(0);
    const Vec3 before = body->velocity();

    press();
    EXPECT_EQ(ambient(), kBoostAmbient);
    EXPECT_EQ(trailsEmitting(), 0);
    EXPECT_FLOAT_EQ(aberration(), 0);

    // Three seconds would put back 0.3 if the hold did not block the refill.
    engine.runSeconds(3);
    EXPECT_FLOAT_EQ(fill(), 0) << "holding an empty button blocks the refill";
    EXPECT_FALSE(pedal->pressed);
    EXPECT_EQ(body->velocity(), before);
    EXPECT_TRUE(nos->nos_button->activeSelf());
    EXPECT_EQ(camera->triggerCount("zoomOut"), 0);

    release();
    EXPECT_EQ(ambient(), kNormalAmbient);
    // The refill starts once the button is let go: one second gives 0.1.
    engine.runSeconds(1);
    EXPECT_NEAR(fill(), 0.1f, 0.01f);
}

TEST_F(BoostFixture, DisablingWhileHeldReleasesThePedalAndZoomsOut) {
    engine.frame();
    press();
    // Half a second uses an eighth of the gauge, so the boost is still active when the component
    // is disabled and the zoom-out cannot come from an empty gauge.
    engine.runSeconds(0.5);
    ASSERT_TRUE(pedal->pressed);
    nos->setEnabled(false);
    EXPECT_FALSE(pedal->pressed);
    EXPECT_EQ(camera->triggerCount("zoomOut"), 1);
}

TEST_F(BoostFixture, ShortSecondTrailSetLightsThePairsItHasAndWarns) {
    nos->trails1.pop_back();
    // The capture starts before the first frame, so it holds the warning whether it is logged at
    // the start or at the press.
    LogCapture log;
    engine.frame();
    press();
    EXPECT_TRUE(log.contains("2 trails but only 1 in the second set"));
    EXPECT_TRUE(trails[0]->emitting && trails[1]->emitting && trails[2]->emitting);
    EXPECT_FALSE(trails[3]->emitting) << "the dropped trail is not touched";
    EXPECT_EQ(ambient(), kBoostAmbient);
    release();
    EXPECT_EQ(trailsEmitting(), 0);
}

// In a scene without the TK run controller the boost pushes the car the package drives.
TEST(Boost, WithoutTheRunControllerPushesThePackagesCurrentCar) {
    Engine engine;
    engine.setPrefs(PreferenceStore::inMemory());
    Scene& s = engine.emptyScene("Gameplay");
    // The instance is static and so shared by all tests in the process; clearing it makes sure no
    // run controller is found here.
    Custom::instance = {};
    GameObject& car = s.create("HondaCar");
    car.addComponent<Rigidbody>().setUseGravity(false);
    car.addComponent<CarController>();
    // The boost has no other car to find in this scene, so the test first makes sure the package
    // counts this one as current.
    ASSERT_EQ(CarController::current(), car.getComponent<CarController>());
    GameObject& gaugeObj = s.create("Gauge");
    gaugeObj.addComponent<Image>();
    auto& nos = s.create("BoostController").addComponent<noscontroller>();
    nos._img = Ref<GameObject>(&gaugeObj);

    engine.frame();
    nos.mouseDown();
    engine.runSeconds(1);
    // This car is not turned, so its forward is world +z. Sixty frames at 0.1 would give about 6;
    // the bound of 3 leaves room for losses.
    EXPECT_GT(car.getComponent<Rigidbody>()->velocity().z, 3);
}

// ---- Ramp slow motion ----------------------------------------------------------------------

class RampFixture : public ::testing::Test {
  protected:
    RampFixture() : scene(engine.emptyScene("TK_Gameplay")) {
        engine.setPrefs(PreferenceStore::inMemory());
        custom = &standInCustom(scene);
        // Level templates "Level 1", "Level 2"; only the second has its "Mission 1"/"ramp".
        custom->Levels.emplace_back(&scene.createTemplate("Level 1"));
        GameObject& level = scene.createTemplate("Level 2");
        GameObject& mission = scene.create("Mission 1", level);
        ramp = &scene.create("ramp", mission);
        custom->Levels.emplace_back(&level);
        // Index 1 selects the second template, and the same number names the mission, so the ramp
        // is looked up as "Mission 1/ramp" inside "Level 2".
        engine.prefs().setInt("stuntLevels", 1);
        engine.prefs().setInt("modes", 1);

        car = &scene.create("Car0(Clone)");
        ramper = &car->addComponent<jump>();
    }

    // The ramp also lies 30 units ahead, but the measured distance is expected to equal the height
    // difference alone.
    void rampAt(float height) { ramp->transform().setPosition({0, height, 30}); }

    Engine engine;
    Scene& scene;
    Custom* custom = nullptr;
    GameObject* ramp = nullptr;
    GameObject* car = nullptr;
    jump* ramper = nullptr;
};

TEST_F(RampFixture, FortyUnitsBelowTheRampSlowsToHalfSpeedForThreeSecondsOfGameTime) {
    struct Case {
        float below;
        bool slows;
    };
    // The limit is inclusive: 39.9 below leaves the speed alone and exactly 40 slows it.
    for (Case c : {Case{39.9f, false}, Case{40.0f, true}}) {
        SCOPED_TRACE(c.below);
        engine.time().timeScale = 1;
        car->transform().setPosition({0, 5, 0});
        rampAt(5 + c.below);
        engine.frame();
        EXPECT_NEAR(ramper->distance, c.below, 1e-4f);
        EXPECT_FLOAT_EQ(engine.time().timeScale, c.slows ? 0.5f : 1.0f);
        if (!c.slows) continue;

        // At height 10 the ramp at 45 is just 35 above, under the limit, so the slow motion does
        // not fire again when it ends.
        car->transform().setPosition({0, 10, 0});  // the car climbs back up meanwhile
        engine.runSeconds(5.9);                    // real time: 2.95 s of game time
        EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
        // The total is now 6.1 s of real time, or 3.05 s at half speed, just past the three
        // seconds.
        engine.runSeconds(0.2);
        EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
        EXPECT_TRUE(ramper->onetime);
        engine.runSeconds(1);
        EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    }
}

TEST_F(RampFixture, StillFarBelowWhenTheSlowMotionEndsFiresAgainAtOnce) {
    rampAt(100);
    engine.frame();
    ASSERT_FLOAT_EQ(engine.time().timeScale, 0.5f);
    bool sawNormal = false;
    // Three seconds of game time at half speed take about 360 frames, so 400 leave a margin. The
    // loop stops on the first frame back at normal speed.
    for (int i = 0; i < 400 && !sawNormal; ++i) {
        engine.frame();
        sawNormal = engine.time().timeScale == 1.0f;
    }
    ASSERT_TRUE(sawNormal);
    // The car is still 100 below, so the very next frame starts another slow motion, and onetime
    // is false again while it runs.
    engine.frame();
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
    EXPECT_FALSE(ramper->onetime);
}

TEST_F(RampFixture, OnlyTheStuntModesSlowDownAndTheEndlessRunUsesItsOwnTrack) {
    struct Case {
        int modes;
        int playing;  // the run controller's level in play
        bool slows;
    };
    // Mode 3 takes its level from the run controller: playing 1 finds the ramp in "Level 2" and
    // slows, while playing 0 finds "Level 1", which has none. The other modes listed stay at full
    // speed even with level 1 in play.
    for (Case c : {Case{2, 1, false}, Case{4, 1, false}, Case{5, 1, false}, Case{3, 1, true}, Case{3, 0, false}}) {
        SCOPED_TRACE(c.modes);
        engine.time().timeScale = 1;
        engine.prefs().setInt("modes", c.modes);
        engine.prefs().setInt("stuntLevels", 0);  // the stored level has no ramp
        custom->stuntLevels = c.playing;
        // The cases share one component. The slow motion begun by {3, 1} would otherwise still be
        // running in {3, 0} and could change the time scale there, so it is stopped and onetime is
        // set again.
        ramper->stopAllSequences();
        ramper->onetime = true;
        car->transform().setPosition({0, 5, 0});
        rampAt(100);
        engine.frame();
        EXPECT_FLOAT_EQ(engine.time().timeScale, c.slows ? 0.5f : 1.0f);
    }
}

TEST_F(RampFixture, MissingLevelOrRampWarnsOnceAndLeavesTheSpeedAlone) {
    struct Case {
        int stored;
        const char* warning;
    };
    for (Case c : {Case{5, "no stunt level template at index 5 (2 levels)"},
                   Case{-1, "no stunt level template at index -1"},
                   Case{0, "\"Level 1\" has no \"Mission 0/ramp\""}}) {
        SCOPED_TRACE(c.stored);
        engine.prefs().setInt("stuntLevels", c.stored);
        rampAt(100);
        // A new capture for each case keeps the count to that case's warnings.
        LogCapture log;
        // Three frames with one warning show that the failed lookup is not reported every frame,
        // while each change of the stored level is reported anew.
        engine.runFrames(3);
        EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
        EXPECT_TRUE(log.contains(c.warning));
        int warnings = 0;
        for (auto& line : log.lines()) warnings += line.level == LogLevel::Warning ? 1 : 0;
        EXPECT_EQ(warnings, 1);
    }
}

}  // namespace
