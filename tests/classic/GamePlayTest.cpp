// The classic level scene: which level and car it plays, the next-level button, coins, the
// finish, hurdles, the failure volume and the boost.
#include "Classic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "track/PlayerDetection.h"

using namespace sd;

namespace {

// Tests put level, car, cash and unlock values into the preferences where they matter, start the
// scene through play(), then act on it by trigger entries, collisions, manager calls or passing
// time. The results are read from the preferences, the panels and the car. levelShown() joins the
// names of the active levels with commas, so comparing it with one name also fails if two levels
// are active, and an empty string means that none is.
std::string levelShown() {
    std::string shown;
    for (auto& level : GameManager::instance->Levels)
        if (level->activeSelf()) shown += (shown.empty() ? "" : ",") + level->name;
    return shown;
}

}  // namespace

TEST_F(ClassicScene, StoredLevelAndCarOutsideTheirListsFallBackToTheFirst) {
    struct Case {
        int level, car;
        const char* shown;
        int storedAfter;
        const char* carName;
        bool warned;
    };
    // Names count from one, so stored level 7 is "Level 8". Level 25 falls back to 0 without a
    // warning, while -3 does so with one. A bad car leaves level 4 alone and only replaces the
    // car.
    for (const Case& c : {Case{7, 2, "Level 8", 7, "Dune(Clone)", false}, Case{25, 0, "Level 1", 0, "Rookie(Clone)", false},
                          Case{-3, 0, "Level 1", 0, "Rookie(Clone)", true}, Case{4, 9, "Level 5", 4, "Rookie(Clone)", true},
                          Case{4, -1, "Level 5", 4, "Rookie(Clone)", true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", car " << c.car);
        // Created before play() to catch messages from the scene's start, and anew for each case
        // so an earlier warning cannot satisfy a later check.
        LogCapture log;
        prefs().setInt("Car", c.car);
        play(c.level);
        EXPECT_EQ(levelShown(), c.shown);
        EXPECT_EQ(prefs().getInt("LevelSelected"), c.storedAfter);
        ASSERT_TRUE(car());
        EXPECT_EQ(car()->gameObject().name, c.carName);
        // Indexed by the level after the fallback, because c.level can be -3, which is no valid
        // index.
        Vec3 start = gm().startPosition[static_cast<size_t>(c.storedAfter)]->transform().position();
        EXPECT_LT((car()->transform().position() - start).length(), 1.0f) << "created at the start point";
        EXPECT_EQ(log.contains("GameManager:"), c.warned);
    }
}

TEST_F(ClassicScene, EndlessModeValueShowsNoLevelAndCreatesNoCar) {
    // Level 3 is a valid choice, so the mode value 2 alone accounts for the empty scene.
    play(3, 2);
    EXPECT_EQ(levelShown(), "");
    EXPECT_FALSE(engine.findObjectOfType<CarController>());
}

TEST_F(ClassicScene, NextButtonOpensTheFollowingLevelAndWrapsAfterTheLast) {
    struct Case {
        int selected, unlocked, unlockedAfter, selectedAfter;
    };
    // Going on from the newest level raises the unlock (5 to 6), replaying an older one keeps it
    // at 9, and the last level, 18, wraps to 0 with the unlock unchanged.
    for (const Case& c : {Case{5, 5, 6, 6}, Case{5, 9, 9, 6}, Case{18, 18, 18, 0}, Case{0, 0, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << ", unlocked " << c.unlocked);
        prefs().setInt("unlockedLevel", c.unlocked);
        play(c.selected);
        gm().NextBtn();
        // The scene change needs frames to take effect before levelShown() reads the new
        // GameManager.
        engine.runFrames(2);
        EXPECT_EQ(prefs().getInt("unlockedLevel"), c.unlockedAfter);
        EXPECT_EQ(prefs().getInt("LevelSelected"), c.selectedAfter);
        EXPECT_EQ(engine.activeSceneName(), "GamePlay");
        EXPECT_EQ(levelShown(), "Level " + std::to_string(c.selectedAfter + 1));
    }
}

TEST_F(ClassicScene, EachCoinPaysFiftyCashAtOnceAndGoes) {
    prefs().setInt("Cash", 120);
    play(0);
    const Text& label = *gm().gameCoins;
    EXPECT_EQ(label.text, "120") << "the balance is shown from the start";
    for (int coin = 1; coin <= 3; ++coin) {
        // Looked up again on each pass, since the coin from the previous pass has been destroyed.
        Collider& c = tagged("Coin");
        GameObject& obj = c.gameObject();
        enter(c);
        EXPECT_EQ(prefs().getInt("Cash"), 120 + 50 * coin) << "stored before the level ends";
        EXPECT_EQ(label.text, std::to_string(120 + 50 * coin));
        // A Ref tests false once its object is destroyed, whereas the plain reference would dangle
        // after the frame.
        Ref<GameObject> gone(&obj);
        engine.frame();
        EXPECT_FALSE(gone) << "the coin is removed";
    }
}

TEST_F(ClassicScene, NegativeCashReadsAsZeroUntilTheFirstCoin) {
    prefs().setInt("Cash", -500);
    LogCapture log;
    play(0);
    EXPECT_TRUE(log.contains("negative"));
    enter(tagged("Coin"));
    // The coin is added to zero; added to the stored -500 it would leave -450.
    EXPECT_EQ(prefs().getInt("Cash"), 50);
}

TEST_F(ClassicScene, TheFinishCompletesOnceAfterTheCelebration) {
    prefs().setInt("Cash", 300);
    play(2);
    engine.time().timeScale = 0.5f;  // a hurdle's slow motion is running
    Collider& line = tagged("LevelComplete");
    enter(line);
    EXPECT_EQ(timeScale(), 1.0f) << "the finish ends slow motion at once";
    EXPECT_TRUE(object("Main Camera/LevelParticles").activeSelf());
    engine.runSeconds(1.0);
    enter(line);  // rolling back through the line
    // This makes 2.6 s since the first entry but only 1.6 s since the second.
    engine.runSeconds(1.6);
    GameObject& panel = *gm().levelCompletePanel;
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(gm().gameplayCanvas->activeSelf());
    EXPECT_EQ(gm().levelCompleteText->text, "300");
    // Closed by hand so that a second completion would show by reopening it. The next run ends 3.1
    // s after the second entry, longer than the 2.6 s within which the first one opened the panel.
    panel.setActive(false);
    engine.runSeconds(1.5);
    EXPECT_FALSE(panel.activeSelf()) << "the second entry was ignored";
}

TEST_F(ClassicScene, HurdleSlowMotionIsRestoredByTheFirstWaitToEnd) {
    play(0);
    Collider& crate = tagged("hurdle");
    hit(crate);
    EXPECT_EQ(timeScale(), 0.5f);
    engine.runSeconds(1.5);  // 0.75 s of game time
    hit(crate);
    EXPECT_EQ(timeScale(), 0.5f);
    // At half speed this adds 0.3 s, so the first wait ends between 0.75 and 1.05 s of game time,
    // when the second has run for 0.3 s at most.
    engine.runSeconds(0.6);  // the first wait ends
    EXPECT_EQ(timeScale(), 1.0f) << "the second slow motion is cut short";
    // Long enough for the second wait to end as well, which must leave the scale at 1.
    engine.runSeconds(1.0);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(ClassicScene, FallingOffTheRoadHidesTheControlsThenShowsTheFailedPanel) {
    prefs().setInt("Cash", 40);
    play(1);
    GameObject& pit = *engine.findWithTag("GameFail");
    Vec3 below = pit.transform().position();
    car()->placeAt(below, Quat{});
    // The car was placed inside the volume, and physics needs frames to report the overlap. The
    // controls go at once, the panel only after a delay.
    engine.runFrames(3);
    EXPECT_FALSE(gm().RccCanvas->activeInHierarchy());
    EXPECT_FALSE(gm().levelFailedPanel->activeSelf());
    engine.runSeconds(1.1);
    EXPECT_TRUE(gm().levelFailedPanel->activeSelf());
    EXPECT_FALSE(gm().gameplayCanvas->activeSelf());
    EXPECT_TRUE(car()->rigidbody()->isKinematic()) << "the car stops falling";
    EXPECT_EQ(prefs().getInt("Cash"), 40);
    EXPECT_FALSE(object("Canvas/LevelFailedPanel/FromCheckpoint").activeSelf()) << "no checkpoint passed yet";
}

TEST_F(ClassicScene, AfterACheckpointAFallCanBeRetriedFromThere) {
    play(1);  // level 2 has a checkpoint
    Collider& gate = tagged("checkpoint");
    enter(gate);
    EXPECT_EQ(gm().checkPoint.get(), &gate.gameObject());
    GameObject& pit = *engine.findWithTag("GameFail");
    // The second fall proves that a retry does not use up the checkpoint.
    for (int fall = 0; fall < 2; ++fall) {
        SCOPED_TRACE(fall);
        car()->placeAt(pit.transform().position(), Quat{});
        engine.runSeconds(1.2);
        ASSERT_TRUE(gm().levelFailedPanel->activeSelf());
        GameObject& retry = object("Canvas/LevelFailedPanel/FromCheckpoint");
        ASSERT_TRUE(retry.activeSelf());
        // Invoked through the button, so the test also covers its wiring to the retry.
        retry.getComponent<Button>()->onClick.invoke();
        engine.runSeconds(0.5);
        EXPECT_FALSE(gm().levelFailedPanel->activeSelf());
        EXPECT_TRUE(gm().RccCanvas->activeInHierarchy());
        // The failed run froze the body; left kinematic, the car could not drive on.
        EXPECT_FALSE(car()->rigidbody()->isKinematic());
        EXPECT_LT((car()->transform().position() - gate.transform().position()).length(), 3.0f);
    }
}

TEST_F(ClassicScene, BoostPushesTheCarAlongItsHeading) {
    play(0);
    // The car stays where it is but turns to face +x, so a push along the world's z axis instead
    // of the car's heading would fail the checks below.
    car()->placeAt(car()->transform().position(), Quat::euler(0, 90, 0));
    engine.runSeconds(0.5);
    gm().carNos();
    engine.runFrames(2);
    Vec3 v = car()->rigidbody()->velocity();
    EXPECT_GT(v.x, 15.0f);
    EXPECT_LT(std::abs(v.z), 2.0f);
}
