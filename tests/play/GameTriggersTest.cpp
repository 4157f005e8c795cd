// The car's trigger handler: respawn budgets, the disarm after a fall, save points, the finish
// and the pickups.
#include "Fixture.h"
#include "track/DownForce.h"

using namespace sd;

namespace {

// Most tests here send events to the car directly with enter() and touch(), so a fall happens at a
// chosen moment and does not depend on physics. Times are counted from that event.
class CarTriggers : public PlayFixture {
  protected:
    // A stunt run past its intro (the car released, controls shown).
    void drive(int modes = 1, SceneOptions opts = {}) {
        // The mode has to be stored before the load that reads it. The six seconds then pass the
        // release at 5.01 s and the return of the controls.
        prefs().setInt("modes", modes);
        load(opts);
        run(6);
    }
    Vec3 startPoint() { return custom().objectl->transform().position(); }
};

TEST_F(CarTriggers, RespawnBudgetDependsOnTheMode) {
    for (auto [modes, budget] : {std::pair{1, 3}, {2, 3}, {3, 7}, {4, 3}}) {
        SCOPED_TRACE(modes);
        prefs().setInt("modes", modes);
        // Endless mode plays index 30, so 31 levels are needed for its budget of 7 to be tested on
        // its proper track.
        load({.stuntLevels = 31});
        EXPECT_EQ(triggers().respawn, budget);
        EXPECT_EQ(triggers().failtime, 0);
        EXPECT_TRUE(triggers().onetimee);
        // Every pass loads the scene anew, and the static instance has to follow to the new car's
        // handler and not keep the one from the previous scene.
        EXPECT_EQ(GameTriggers::instance.get(), car().getComponent<GameTriggers>());
    }
}

TEST_F(CarTriggers, ThreeFallsReturnToTheStartThenTheFourthOffersAContinue) {
    drive();
    Collider& pit = volume("Pit", "GameOver", {0, -50, 0});
    for (int fall = 1; fall <= 3; ++fall) {
        SCOPED_TRACE(fall);
        // A spot away from the start, so that the check at 0.45 s can tell a car still waiting
        // from one already put back.
        car().transform().setPosition({7, -40, 3});
        enter(pit);
        EXPECT_EQ(triggers().failtime, fall);
        EXPECT_EQ(triggers().respawn, 3 - fall);
        EXPECT_TRUE(carBody().isKinematic()) << "held while it is put back";
        // The return comes about half a second after the fall: not at 0.45 s, done by 0.55 s.
        // Another 1.6 s makes 2.15 s, beyond the 2.01 s after which the next fall counts.
        run(0.45);
        EXPECT_EQ(car().transform().position(), (Vec3{7, -40, 3}));
        run(0.1);
        EXPECT_EQ(car().transform().position(), startPoint());
        EXPECT_FALSE(carBody().isKinematic());
        run(1.6);  // re-armed at 2.01 s
    }
    // With no respawn left, the fall is not counted, so failtime stays at 3, and the continue
    // offer appears instead of the fail dialogue.
    enter(pit);
    EXPECT_EQ(triggers().failtime, 3);
    EXPECT_TRUE(object("ContinueButton").activeSelf());
    EXPECT_TRUE(custom().iscontinue);
    EXPECT_FALSE(engine.find("LevelFailDG"));
}

TEST_F(CarTriggers, AFourthFallOnASolidObstacleFailsAtOnce) {
    drive();
    Collider& rock = volume("Rock", "GameOver");
    rock.setTrigger(false);
    for (int fall = 1; fall <= 3; ++fall) {
        touch(rock);
        // Longer than the 2.01 s disarm; with a shorter wait the next touch would be ignored and
        // the budget would not run out.
        run(2.1);
    }
    EXPECT_EQ(triggers().failtime, 3);
    EXPECT_EQ(car().transform().position(), startPoint());
    triggers().coinscount = 2;
    touch(rock);
    // The coins are stored at the moment of the touch, ahead of the dialogue, which needs a short
    // delay to appear.
    EXPECT_EQ(prefs().getInt("coinscount"), 2);
    EXPECT_FALSE(engine.find("ContinueButton")) << "no continue on this path";
    run(0.25);
    EXPECT_TRUE(object("LevelFailDG").activeSelf());
}

// The endless run's respawn button spends respawns even past the budget; a fall after that
// still ends the run the way a fall with no respawn left does.
TEST_F(CarTriggers, AFallAfterTheButtonOverspentTheBudgetEndsTheRun) {
    for (bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid" : "trigger");
        drive(3, {.stuntLevels = 31});
        // The presses follow each other with no time between them and all eight count, so the
        // disarm after a fall does not hold back the button. The budget goes from 7 to -1, a value
        // that a check for exactly zero would miss.
        for (int press = 0; press < 8; ++press) custom().respawner();
        EXPECT_EQ(triggers().respawn, -1);
        // The handler needs its 2.01 s before it accepts the fall below.
        run(2.1);
        Collider& pit = volume("Pit", "GameOver");
        pit.setTrigger(!solid);
        if (solid)
            touch(pit);
        else
            enter(pit);
        // The last fall spends nothing, so the budget stays at -1, but it does disarm the handler.
        // What follows depends on the kind of obstacle: a trigger leads to the continue offer, a
        // solid one straight to the fail dialogue.
        EXPECT_EQ(triggers().respawn, -1);
        EXPECT_FALSE(triggers().onetimee);
        run(0.25);
        EXPECT_EQ(custom().iscontinue, !solid);
        EXPECT_EQ(object("ContinueButton").activeSelf(), !solid);
        if (solid) {
            EXPECT_TRUE(object("LevelFailDG").activeSelf());
        }
    }
}

TEST_F(CarTriggers, OneFallCountsOnceWithinTheDisarm) {
    drive();
    Collider& pit = volume("Pit", "GameOver");
    Collider& rock = volume("Rock", "GameOver");
    rock.setTrigger(false);
    enter(pit);
    run(1.0);
    // Ignored entries must not restart the wait. If this one did, the handler would stay disarmed
    // until 3.01 s and the check at 2.05 s would fail.
    enter(pit);
    touch(rock);
    run(0.95);  // 1.95 s after the fall
    enter(pit);
    EXPECT_EQ(triggers().respawn, 2);
    EXPECT_EQ(triggers().failtime, 1);
    run(0.1);  // past 2.01 s
    EXPECT_TRUE(triggers().onetimee);
    enter(pit);
    EXPECT_EQ(triggers().respawn, 1);
}

// A respawn takes the save point's rotation and its position raised by 3: a height of 5 gives 8,
// and 8 gives 11. The latest save point wins.
TEST_F(CarTriggers, AfterASavePointEveryRespawnLandsAboveIt) {
    drive();
    Collider& save1 = volume("Save1", "SavePoint", {10, 5, 40}, Quat::euler(0, 45, 0));
    Collider& save2 = volume("Save2", "SavePoint", {10, 8, 90}, Quat::euler(0, 180, 0));
    Collider& pit = volume("Pit", "GameOver");
    enter(save1);
    // The save point is switched off once taken.
    EXPECT_FALSE(save1.gameObject().activeSelf());
    EXPECT_TRUE(triggers().reachedSavePoint());
    enter(pit);
    run(0.55);
    EXPECT_EQ(car().transform().position(), (Vec3{10, 8, 40}));
    EXPECT_LT(angle(car().transform().rotation(), Quat::euler(0, 45, 0)), 0.01f);
    // Together with the 0.55 s above this passes the disarm, so the second fall counts.
    run(2);
    enter(save2);
    car().transform().setPosition({0, 0, 0});  // falls before it reaches the second one again
    enter(pit);
    run(0.55);
    EXPECT_EQ(car().transform().position(), (Vec3{10, 11, 90}));
    EXPECT_LT(angle(car().transform().rotation(), Quat::euler(0, 180, 0)), 0.01f);
}

TEST_F(CarTriggers, RespawnRewardRefillsTheBudgetAndSpendsOne) {
    drive();
    GameTriggers& t = triggers();
    // The state of a run that has used up its budget, from which the reward has to recover.
    t.respawn = 0;
    t.failtime = 3;
    // What the ad mediator does for "respawn".
    t.failtime = 0;
    t.respawn = 3;
    // The operation is called by its name, and the result is true only if that name is known. It
    // spends one of the refilled respawns, 3 to 2, and counts one fall.
    EXPECT_TRUE(engine.callOperation(t, "respawner1"));
    EXPECT_EQ(t.respawn, 2);
    EXPECT_EQ(t.failtime, 1);
    custom().respawner();  // the respawn button, reached by type name
    EXPECT_EQ(t.respawn, 1);
    EXPECT_EQ(t.failtime, 2);
}

TEST_F(CarTriggers, FinishSlowsTimeStoresTheRunAndCompletesOnce) {
    drive();
    GameObject& finishObj = engine.activeScene()->create("FinishLine");
    for (int i = 0; i < 3; ++i)
        engine.activeScene()->create("Effect" + std::to_string(i), finishObj).setActive(false);
    // The trigger sits two levels below the finish object, and the handler has to find FinishLine
    // from it. The effects are created first so that they are children 0 to 2, the ones expected
    // to light up.
    GameObject& holder = engine.activeScene()->create("Gate", finishObj);
    GameObject& trig = engine.activeScene()->create("Trigger", holder);
    trig.tag = "Finish";
    Collider& finish = trig.addComponent<BoxCollider>();
    finish.setTrigger(true);
    Collider& coin = volume("Coin", "coin");
    enter(coin);
    // Sent by hand, the second entry counts as well, giving the two coins that the finish stores.
    enter(coin);  // deactivated on pickup: a second entry cannot happen through physics
    EXPECT_FALSE(coin.gameObject().activeSelf());
    triggers().failtime = 1;

    // Progress is stored and time slowed to 0.2 on entry. Delays in game time then last five times
    // as long on the clock that run() uses.
    enter(finish);
    EXPECT_EQ(engine.time().timeScale, 0.2f);
    EXPECT_EQ(prefs().getInt("failtime"), 1);
    EXPECT_EQ(prefs().getInt("coinscount"), 2);
    EXPECT_EQ(triggers().finish.get(), &finishObj);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(finishObj.child(i)->activeSelf());
    EXPECT_TRUE(car().getComponent<Animation>()->enabled());

    Collider& other = volume("OtherFinish", "Finish");
    enter(finish);
    enter(other);  // later finishes are ignored (and this one has no finish object)
    EXPECT_EQ(triggers().finish.get(), &finishObj);

    run(1.4);  // 0.28 s of game time
    EXPECT_FALSE(custom().wing);
    // 1.6 s of real time at 0.2 make 0.32 s of game time, just past the 0.3 s delay. Once the
    // scale is back at 1, the dialogue follows in normal time.
    run(0.2);  // past 0.3 s: the run controller takes over and restores the time scale
    EXPECT_FALSE(car().getComponent<Animation>()->enabled());
    EXPECT_EQ(engine.time().timeScale, 1);
    run(0.3);
    EXPECT_TRUE(custom().wing);
    EXPECT_TRUE(object("LevelCompleteDialogue").activeSelf());
}

TEST_F(CarTriggers, PickupsStopsBottlesAndDownForce) {
    drive();
    Collider& stop = volume("Stop", "stop");
    Collider& bottle = volume("Bottle", "Bottle");
    GameObject& zone = volume("Zone", "downforce").gameObject();
    zone.addComponent<DownForce>().gravityValue = 25;

    enter(bottle);
    // The bottle turns from a marker into a loose body: it gains a Rigidbody and a convex mesh
    // collider, and its trigger is disabled so that it cannot fire again.
    EXPECT_NE(bottle.gameObject().getComponent<Rigidbody>(), nullptr);
    ASSERT_NE(bottle.gameObject().getComponent<MeshCollider>(), nullptr);
    EXPECT_TRUE(bottle.gameObject().getComponent<MeshCollider>()->convex);
    EXPECT_FALSE(bottle.enabled());

    Collider& zoneCollider = *zone.getComponent<BoxCollider>();
    // Entering, phase 0, only takes over the zone's gravity value. The force is switched on by
    // phase 1, while the car is inside, and off by phase 2, when it leaves.
    enter(zoneCollider);
    EXPECT_EQ(triggers().gravity, 25);
    EXPECT_FALSE(triggers().isDownForce);
    engine.sendTrigger(car(), 1, zoneCollider);
    EXPECT_TRUE(triggers().isDownForce);
    engine.sendTrigger(car(), 2, zoneCollider);
    EXPECT_FALSE(triggers().isDownForce);

    enter(stop);
    EXPECT_TRUE(carBody().isKinematic());
}

TEST_F(CarTriggers, SolidObstaclesOnlyWasteTheDriftScoreInAttackAndDrift) {
    for (int modes : {2, 5}) {
        SCOPED_TRACE(modes);
        prefs().setInt("modes", modes);
        load({.scoreManager = true});
        Collider& rock = volume("Rock", "GameOver");
        // An untagged wall costs the score just as a "GameOver" rock does, so the tag makes no
        // difference in these modes. Neither touch spends a respawn or disarms the handler.
        Collider& wall = volume("Wall", "Untagged");
        touch(rock);
        touch(wall);
        EXPECT_EQ(engine.findObjectOfType<ScoreManager>()->wasted, 2);
        EXPECT_EQ(triggers().respawn, 3);
        EXPECT_TRUE(triggers().onetimee);
    }
}

TEST_F(CarTriggers, WaterEndsTheRun) {
    // Test drive: the chosen car comes back and the main menu loads.
    prefs().setInt("modes", 4);
    prefs().setInt("precar", 5);
    load();
    enter(volume("Lake", "Water"));
    EXPECT_EQ(prefs().getInt("carnum"), 5);
    engine.frame();  // a load asked for by a callback applies at the end of the frame
    EXPECT_EQ(engine.activeSceneName(), "TK_MainMenu");

    // Other modes: the car is hidden, the game stops and the drift-fail panel shows.
    prefs().setInt("modes", 6);
    // The scene is loaded again because the first half ended in the main menu, where there is no
    // car.
    load({.scoreManager = true});
    enter(volume("Lake", "Water"));
    EXPECT_FALSE(car().activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0);
    EXPECT_TRUE(object("DriftFailed").activeSelf());
    EXPECT_EQ(engine.findObjectOfType<ScoreManager>()->fails, 1);
}

TEST_F(CarTriggers, AFallThroughRealTriggersLoosensTheBottleAndRespawns) {
    prefs().setInt("modes", 1);
    load({.carPhysics = true});
    // The bottle hangs at height 15, between the start at 20 and the pit at 0, so one fall passes
    // through both.
    Collider& bottle = volume("Bottle", "Bottle", {0, 15, 0});
    static_cast<BoxCollider&>(bottle).size = {4, 2, 6};
    Collider& pit = volume("Pit", "GameOver", {0, 0, 0});
    static_cast<BoxCollider&>(pit).size = {60, 2, 60};
    run(5.0);
    // Still held by the intro at 5.0 s, so no fall may have been counted yet.
    EXPECT_EQ(triggers().failtime, 0);
    run(2.5);  // released at 5.01 s, through the bottle and into the pit
    EXPECT_NE(bottle.gameObject().getComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(bottle.enabled());
    EXPECT_EQ(triggers().failtime, 1);
    run(0.6);
    // The car is released after its return and falls again, so the height is only compared loosely
    // with the start at 20.
    EXPECT_GT(car().transform().position().y, 10) << "put back at the level start";
}

// Reaching the goal stores the ownership of car 10 at once, with no delay as in car attack.
TEST_F(CarTriggers, EndlessGoalUnlocksCarTen) {
    drive(3, {.stuntLevels = 31});
    enter(volume("Goal", "Infinite_Mode"));
    EXPECT_EQ(prefs().getString("UnlockedPlayer10"), "Purchased");
}

}  // namespace
