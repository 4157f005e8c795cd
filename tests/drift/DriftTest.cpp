// The drift score counter, the gate chain, the doubling button and the track browser, on a
// small hand-built scene: the counter in its (inactive) drift system object with its labels
// and result panel, a gate chain, and the browser's three cards.
#include <gtest/gtest.h>

#include "drift/ScoreManager.h"
#include "drift/TrackSelcetion.h"
#include "drift/checkpoint.h"
#include "drift/double_coins.h"
#include "drift/driftmap.h"
#include "platform/car/CarComponents.h"
#include "platform/input/Device.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/Singletons.h"
#include "state/TK_SaveData.h"

using namespace sd;

namespace {

// A private field of the counter, read through its declared fields.
template <class T>
T* fieldAs(Component& c, std::string_view name) {
    // The lookup gives null when the component has no field of that name or when its declared type
    // is not T. The type check comes before the cast, since the cast itself would accept any
    // pointer.
    const FieldInfo* f = c.type().findField(name);
    if (!f || f->type != fieldTypeOf<T>()) return nullptr;
    return static_cast<T*>(f->access(&c));
}

// The step handed to the counter with each reading. Three seconds of pause are 180 such steps.
constexpr float kFrame = 1.0f / 60.0f;
const Color kRed{1, 0, 0, 1};
const Color kBlack{0, 0, 0, 1};

// A fresh fixture, and so a fresh engine and empty preferences, is built for each test. Within one
// test newRun replaces the scene but leaves the preferences, so coins and best scores carry over
// from run to run.
class Drift : public ::testing::Test {
  protected:
    Drift() {
        engine.setPrefs(PreferenceStore::inMemory());
        // build runs again at each load and overwrites the raw object pointers below. A pointer or
        // reference a test took before newRun belongs to the old scene and must not be used
        // afterwards.
        engine.registerScene("Drift", [this](Scene& s) { build(s); });
        newRun();
    }

    // The scene afresh: a new run with its own counter and result panel.
    void newRun() {
        // The order matters: system is null until build has run for the first time, and the
        // counter wakes when its object is switched on. The second frame lets the woken counter
        // settle before a test reads it.
        engine.loadScene("Drift");
        engine.frame();
        system->setActive(true);  // as the run controller does once the car exists
        engine.frame();
    }

    Text& label(Scene& s, GameObject& parent, const std::string& name) {
        return s.create(name, &parent).addComponent<Text>();
    }

    void build(Scene& s) {
        GameObject& hud = s.create("HUD");
        scoreText = &label(s, hud, "Score");
        totalText = &label(s, hud, "Total");
        multText = &label(s, hud, "Multiplier");
        // The labels start switched off, so that a test can tell that it was the waking counter
        // that switched them on.
        for (Text* t : {scoreText, totalText, multText}) t->gameObject().setActive(false);

        GameObject& panel = s.create("Result");
        panel.setActive(false);
        Text& total = label(s, panel, "TotalScore");
        Text& coins = label(s, panel, "Coins");
        Text& total1 = label(s, panel, "TotalScore1");
        Text& coins1 = label(s, panel, "Coins1");
        GameObject& dbl = s.create("Double", &panel);
        doubleButton = &dbl;
        auto& dc = dbl.addComponent<double_coins>();
        // The doubling button reads and rewrites the same label that complete() fills through
        // Coins_Reward. The labels ending in 1 belong to fail(), so a failed run leaves this one
        // alone.
        dc.coins = Ref<Text>(&coins);

        GameObject& sys = s.create("DriftSystem");
        // Switched off before the counter is added, so that the references below are all in place
        // by the time it wakes.
        sys.setActive(false);
        auto& sm = sys.addComponent<ScoreManager>();
        sm.ScoreText = Ref<Text>(scoreText);
        sm.TotalScoreText = Ref<Text>(totalText);
        sm.ScoreMultiplierText = Ref<Text>(multText);
        sm.levelcomplete = Ref<GameObject>(panel);
        sm.total_score = Ref<Text>(&total);
        sm.Coins_Reward = Ref<Text>(&coins);
        sm.total_score1 = Ref<Text>(&total1);
        sm.Coins_Reward1 = Ref<Text>(&coins1);
        // A divisor in spite of its name: 100 points make one coin, so a total of 40000 pays 400.
        sm.coinsmultiplier = 100;
        system = &sys;

        GameObject& track = s.create("Track");
        track.addComponent<checkpoint>();
        for (int i = 0; i < checkpoint::kGates; ++i) {
            // The name must come from gateName, because passGate finds the gate by the same name
            // under Track and the chain compares names with the one it expects.
            GameObject& gate = s.create(checkpoint::gateName(i), &track);
            gate.addComponent<BoxCollider>().isTrigger = true;
            gate.addComponent<driftmap>();
        }
        GameObject& player = s.create("PlayerCar");
        // The tag is what tells the two cars apart at a gate; the other car gets none.
        player.tag = "Player";
        playerCollider = &player.addComponent<BoxCollider>();
        GameObject& other = s.create("OtherCar");
        otherCollider = &other.addComponent<BoxCollider>();
    }

    // Looked up afresh on each call, so it follows newRun to the new counter. It dereferences the
    // instance, so a counter must be awake.
    ScoreManager& sm() { return *ScoreManager::instance; }
    checkpoint& chain() { return *checkpoint::instance; }
    Text& text(std::string_view path) { return *engine.find(path)->getComponent<Text>(); }

    // N frames of the counter with one reading.
    void frames(int n, float angle, float speed) {
        // The readings go straight into count(), with no car or physics needed. No engine frame
        // runs here, so anything the counter has timed on the engine's clock does not move on.
        for (int i = 0; i < n; ++i) sm().count({angle, speed}, kFrame);
    }
    // 60 degrees is well past the drift limit, and at the default 100 km/h a frame is worth 10
    // points, so drift(100) adds 1000.
    void drift(int n, float speed = 100) { frames(n, 60, speed); }
    // Adding a half before the cast rounds to the nearest frame: 2.9 s gives 174 frames and 0.07 s
    // gives 4. The speed is high enough for a drift, but the angle of 0 rules it out.
    void straight(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f), 0, 80); }

    // Without a collider the player's car is the one that passes. The index must name an existing
    // gate, since the result of the search is dereferenced.
    void passGate(int index, Collider* by = nullptr) {
        GameObject* gate = engine.find("Track/" + checkpoint::gateName(index));
        engine.sendTrigger(*gate, 0, by ? *by : *playerCollider);
    }

    Engine engine;
    GameObject* system = nullptr;
    GameObject* doubleButton = nullptr;  // the result panel's double button
    Text *scoreText = nullptr, *totalText = nullptr, *multText = nullptr;
    Collider *playerCollider = nullptr, *otherCollider = nullptr;
};

// ---- the counter ---------------------------------------------------------------------------

TEST_F(Drift, WakingShowsTheLabelsAndRegistersTheFirstCounterOnly) {
    // Both were switched off in build; newRun has since woken the counter.
    EXPECT_TRUE(scoreText->gameObject().activeSelf());
    EXPECT_TRUE(multText->gameObject().activeSelf());
    ScoreManager* first = &sm();
    GameObject& copy = engine.activeScene()->create("SecondSystem");
    copy.addComponent<ScoreManager>();
    // The frame lets the removal of the second counter take effect. Its whole object goes, not
    // just the component, as the search by name below shows.
    engine.frame();
    EXPECT_EQ(ScoreManager::instance.get(), first);
    EXPECT_EQ(DriftScore::instance.get(), first) << "the callers reach the first counter";
    EXPECT_EQ(engine.find("SecondSystem"), nullptr);
    // Once it goes, no counter is registered until the next one wakes.
    engine.destroy(first->gameObject());
    engine.frame();
    EXPECT_EQ(DriftScore::instance.get(), nullptr);
    EXPECT_FALSE(DriftScore::instance.component());
    GameObject& next = engine.activeScene()->create("NextSystem");
    ScoreManager& later = next.addComponent<ScoreManager>();
    // No frame has run since the component was added: on an active object the counter registers
    // within addComponent.
    EXPECT_EQ(DriftScore::instance.get(), &later);
}

TEST_F(Drift, ADriftIsASlideOfMoreThanThirtyDegreesAtTwentyKmhOrMore) {
    struct Case {
        float angle, speed;
        bool drifting;
    } cases[] = {{30.0f, 50, false}, {30.1f, 20, true}, {30.1f, 19.9f, false}, {179, 20, true},
                 {0, 120, false}};
    // The cases share one counter and alternate between no drift and drift, so the flag has to
    // change with each single reading and cannot be left over from the case before.
    for (const Case& c : cases) {
        frames(1, c.angle, c.speed);
        EXPECT_EQ(sm().isDrifting, c.drifting) << c.angle << " deg at " << c.speed << " km/h";
    }
}

TEST_F(Drift, EachDriftingFrameAddsATenthOfTheSpeedTruncated) {
    struct Case {
        float speed;
        int points;
    } cases[] = {{100, 10}, {25.9f, 2}, {20, 2}, {19.9f, 0}};
    for (const Case& c : cases) {
        // The score builds up over the cases, so each is judged by its difference. 25.9 km/h gives
        // 2.59, cut to 2, while 19.9 gives 0 and not 1, because it is too slow to be a drift at
        // all.
        const int before = sm().ScoreCounter;
        frames(1, 45, c.speed);
        EXPECT_EQ(sm().ScoreCounter - before, c.points) << c.speed << " km/h";
    }
    // 10 + 2 + 2 + 0 leaves 14 on the counter, and the label must agree even though the last frame
    // was no drift.
    EXPECT_EQ(scoreText->text, std::to_string(sm().ScoreCounter));
}

TEST_F(Drift, TheMultiplierClimbsEveryFiveThousandTimesItselfUpToTen) {
    // The next step comes at 5000 times the current multiplier, that score included. One frame
    // makes this 4990, which is short of 5000, and the label stays empty while the multiplier is
    // 1.
    sm().ScoreCounter = 4980;
    drift(1);
    EXPECT_EQ(sm().ScoreMultiplier, 1);
    EXPECT_EQ(multText->text, "");
    drift(1);  // 5000
    EXPECT_EQ(sm().ScoreMultiplier, 2);
    EXPECT_EQ(multText->text, "X2");
    // At X2 the threshold is 10000, which the next 10 points reach exactly.
    sm().ScoreCounter = 9990;
    drift(1);  // 10000
    EXPECT_EQ(sm().ScoreMultiplier, 3);
    // One step per frame, even far past the next thresholds.
    sm().ScoreCounter = 60000;
    drift(1);
    EXPECT_EQ(sm().ScoreMultiplier, 4);
    // Six of these ten frames bring the multiplier from 4 to 10. The score is already past 50000,
    // the threshold an eleventh step would need, so it is the cap that stops it and not a lack of
    // points.
    drift(10);
    EXPECT_EQ(sm().ScoreMultiplier, 10);
    EXPECT_EQ(multText->text, "X10");
}

TEST_F(Drift, APauseUnderThreeSecondsKeepsTheChainAndThreeSecondsBankIt) {
    drift(100);  // 1000 points
    straight(2.9f);
    EXPECT_EQ(sm().ScoreCounter, 1000);
    EXPECT_EQ(sm().TotalScoreCounter, 0);
    // Drifting again must clear the pause timer. If the 2.9 s were kept, the 2.95 s pause further
    // down would bank the chain too early.
    drift(100);
    EXPECT_EQ(sm().ScoreCounter, 2000);  // one chain

    // Set by hand, since 2000 points are too few to earn it. It makes the banked sum 2000 x 3 =
    // 6000 and so shows that the multiplier is applied.
    sm().ScoreMultiplier = 3;
    straight(2.95f);
    EXPECT_EQ(sm().TotalScoreCounter, 0);
    // Four more frames after the 177 above make 181, just past the 180 that three seconds take.
    straight(0.07f);  // the pause passes 3 s: banked with its multiplier
    EXPECT_EQ(sm().TotalScoreCounter, 6000);
    EXPECT_EQ(sm().ScoreCounter, 0);
    EXPECT_EQ(sm().ScoreMultiplier, 1);
    EXPECT_EQ(totalText->text, "6000");
    EXPECT_EQ(scoreText->text, "");
    EXPECT_EQ(multText->text, "");

    // 50 frames make 500 points, banked at X1 on top of the 6000. A multiplier left over from the
    // first chain would show here as a larger total.
    drift(50);  // a second chain, banked on its own
    straight(3.1f);
    EXPECT_EQ(sm().TotalScoreCounter, 6500);
    straight(5);  // once banked, nothing more happens
    EXPECT_EQ(sm().TotalScoreCounter, 6500);
}

TEST_F(Drift, ACrashVoidsTheChainAndTheLabelsEmptyACrashPauseLater) {
    sm().TotalScoreCounter = 700;
    sm().ScoreCounter = 12000;
    sm().ScoreMultiplier = 3;
    // One frame makes the chain 12010, still under the 15000 that X3 needs to climb. It also
    // writes the score to the label, which the crash is then expected to leave standing.
    drift(1);
    straight(1);  // a pause is being timed when the crash comes
    sm().wastescore();
    EXPECT_EQ(sm().ScoreCounter, 0);
    EXPECT_EQ(sm().ScoreMultiplier, 1);
    EXPECT_EQ(sm().TotalScoreCounter, 700);
    EXPECT_EQ(scoreText->color, kRed);
    EXPECT_EQ(multText->color, kRed);
    EXPECT_EQ(scoreText->text, "12010");  // still showing, in red

    // The counter rests: its frame update does nothing, the pause timer stands.
    const float pause = *fieldAs<float>(sm(), "ScoreCounterTimeout");
    // The end of the rest is timed on the engine's clock, so the engine is run here instead of
    // frames(). After 1.0 s letsgo is still false; it must be true again 0.05 s later.
    engine.runSeconds(1.0);
    EXPECT_FALSE(*fieldAs<bool>(sm(), "letsgo"));
    // The timer holds what the second of straight driving before the crash put on it, and must not
    // grow while the counter rests.
    EXPECT_FLOAT_EQ(*fieldAs<float>(sm(), "ScoreCounterTimeout"), pause);
    engine.runSeconds(0.05);
    EXPECT_TRUE(*fieldAs<bool>(sm(), "letsgo"));
    EXPECT_EQ(scoreText->text, "");
    EXPECT_EQ(multText->text, "");
    EXPECT_EQ(scoreText->color, kBlack);
    EXPECT_EQ(sm().TotalScoreCounter, 700);
}

TEST_F(Drift, DropScoreSuspendsDetectionForASecond) {
    drift(10);
    sm().DropScore();
    EXPECT_EQ(sm().ScoreCounter, 0);
    // These ten frames take no engine time, so they all fall within the suspended second, however
    // many there are.
    drift(10);
    EXPECT_FALSE(sm().isDrifting);
    EXPECT_EQ(sm().ScoreCounter, 0);
    engine.runSeconds(1.05);
    drift(1);
    EXPECT_TRUE(sm().isDrifting);
}

// ---- the end of a run ----------------------------------------------------------------------

TEST_F(Drift, CompleteKeepsTheBestPerTrackAndPaysTheTotalByTheCoinRatio) {
    struct Case {
        int modes;
        const char* key;  // null: no best is kept in that mode
        int storedBest;
        int expectedBest;
    } cases[] = {{5, "TrackABest", 35000, 40000},
                 {6, "TrackBBest", 45000, 45000},
                 {7, "TrackCBest", 0, 40000},
                 {2, nullptr, 0, 0}};
    for (const Case& c : cases) {
        // A counter ends its run once, so each case needs a new one. The preferences outlive the
        // scene, which is why the coins and the best are set again below.
        newRun();
        engine.prefs().setInt("modes", c.modes);
        if (c.key) engine.prefs().setInt(c.key, c.storedBest);
        engine.prefs().setInt("coins", 50);
        // The chain of 1000 at X1 brings the total to 40000, which beats 35000 and 0 but not
        // 45000. It pays 40000 / 100 = 400 coins on top of the 50, in mode 2 as well, where no
        // best is kept.
        sm().TotalScoreCounter = 39000;
        sm().ScoreCounter = 1000;  // the running chain is banked first
        sm().complete();
        EXPECT_EQ(sm().TotalScoreCounter, 40000);
        if (c.key) {
            EXPECT_EQ(engine.prefs().getInt(c.key), c.expectedBest) << c.key;
        }
        EXPECT_EQ(sm().coinscollected, 400);
        EXPECT_EQ(engine.prefs().getInt("coins"), 450) << "modes " << c.modes;
        EXPECT_EQ(text("Result/Coins").text, "400");
        EXPECT_EQ(text("Result/TotalScore").text, "40000");
        EXPECT_TRUE(engine.find("Result"));
    }
}

TEST_F(Drift, ARunEndsAndPaysOnceAndACoinRatioOfZeroPaysNothing) {
    engine.prefs().setInt("modes", 5);
    sm().TotalScoreCounter = 40000;
    sm().complete();
    drift(100);  // 1000 more points after the finish, then the line again (a second lap)
    sm().complete();
    sm().fail();
    EXPECT_EQ(engine.prefs().getInt("coins"), 400);
    EXPECT_EQ(engine.prefs().getInt("TrackABest"), 40000);
    EXPECT_EQ(text("Result/Coins").text, "400");
    // This is the label fail() writes, so its being empty shows that the call after the finish did
    // nothing.
    EXPECT_EQ(text("Result/Coins1").text, "");

    newRun();
    sm().TotalScoreCounter = 40000;
    // Zero would be a division by zero if it were used as it stands; it has to mean no reward. The
    // 400 coins checked below are those of the first run.
    sm().coinsmultiplier = 0;
    sm().complete();
    EXPECT_EQ(sm().coinscollected, 0);
    EXPECT_EQ(engine.prefs().getInt("coins"), 400);
    EXPECT_FALSE(doubleButton->activeSelf()) << "nothing paid, nothing to double";
}

TEST_F(Drift, FailPaysTheBankedTotalOnlyAndKeepsNoBest) {
    engine.prefs().setInt("modes", 5);
    sm().TotalScoreCounter = 20000;
    // 3000 points stay below the first threshold, so the multiplier is 1. Had the chain been
    // banked, the reward would be 230 coins and not 200.
    drift(300);  // a running chain of 3000, lost in the water
    sm().fail();
    EXPECT_EQ(sm().coinscollected, 200);
    EXPECT_EQ(engine.prefs().getInt("coins"), 200);
    EXPECT_EQ(text("Result/Coins1").text, "200");
    EXPECT_EQ(sm().TotalScoreCounter, 20000);
    // Mode 5 would store a best here if the run had been completed; the key was never written, so
    // it reads as 0.
    EXPECT_EQ(engine.prefs().getInt("TrackABest"), 0);
    EXPECT_TRUE(engine.find("Result"));
}

TEST_F(Drift, TheDoublingPaysTheShownRewardOnceAndOnlyAfterACompletedRun) {
    engine.prefs().setInt("modes", 5);
    sm().TotalScoreCounter = 40000;
    sm().complete();
    // double_coins sits on the result panel, which was inactive until complete() opened it, so its
    // instance is there only after it has had a frame to start.
    engine.frame();  // the panel's button starts
    ASSERT_TRUE(double_coins::instance);
    EXPECT_TRUE(doubleButton->activeSelf());

    // A label that holds no whole number pays nothing, and leaves the offer.
    for (const char* shown : {"", "12x", "lots"}) {
        // The amount is read back from the label's text, and the whole text must be a number: the
        // leading 12 of "12x" does not count.
        text("Result/Coins").text = shown;
        double_coins::instance->drift_double();
        EXPECT_EQ(engine.prefs().getInt("coins"), 400) << shown;
        EXPECT_EQ(text("Result/Coins").text, shown);
    }
    text("Result/Coins").text = "400";
    double_coins::instance->drift_double();
    EXPECT_EQ(engine.prefs().getInt("coins"), 800);
    EXPECT_EQ(text("Result/Coins").text, "800");
    EXPECT_FALSE(doubleButton->activeSelf()) << "the offer is used up";
    // Another video pays nothing: the label keeps showing what was paid.
    double_coins::instance->drift_double();
    // The label now reads 800, a perfectly good number, so it is the used-up offer that refuses
    // the second call and not the text.
    EXPECT_EQ(engine.prefs().getInt("coins"), 800);
    EXPECT_EQ(text("Result/Coins").text, "800");

    // A failed run has nothing to double.
    newRun();
    sm().TotalScoreCounter = 20000;
    sm().fail();
    // 800 coins from the first run plus 20000 / 100 = 200 for the failed one.
    EXPECT_EQ(engine.prefs().getInt("coins"), 1000);
    EXPECT_FALSE(doubleButton->activeSelf());
}

// ---- the gate chain ------------------------------------------------------------------------

TEST_F(Drift, OnlyTheGatesTakenInOrderByThePlayerAdvanceTheChain) {
    EXPECT_EQ(chain().currentcollider, "Collider (0)");
    passGate(0, otherCollider);  // not the player
    passGate(1);                 // out of order
    EXPECT_EQ(chain().collidernum, 0);
    // Gates 0 to 4 are taken in turn. collidernum is both the number of gates passed and the index
    // of the next one expected, hence 5 below.
    for (int i = 0; i < 5; ++i) passGate(i);
    passGate(5 + 1);  // gate 6 while 5 is expected
    passGate(3);      // again
    EXPECT_EQ(chain().collidernum, 5);
    EXPECT_EQ(chain().currentcollider, "Collider (5)");
    // Gates 5 to 17 leave gate 18, the last, still to be taken, so finishing is not yet allowed.
    for (int i = 5; i < 18; ++i) passGate(i);
    EXPECT_FALSE(chain().canfinish);
    passGate(18);
    EXPECT_TRUE(chain().canfinish);
    // The chain does not start over after the last gate: another pass through gate 0 neither
    // withdraws the finish nor moves the count.
    passGate(0);
    EXPECT_TRUE(chain().canfinish);
    EXPECT_EQ(chain().collidernum, 19);
}

TEST_F(Drift, TheCounterMeasuresTheSlideOnTheHorizontalPlane) {
    Scene& s = *engine.activeScene();
    GameObject& car = s.create("Car");
    car.transform().setRotation(Quat::euler(0, 90, 0));  // heading +x
    auto& body = car.addComponent<Rigidbody>();
    body.setUseGravity(false);
    car.addComponent<CarController>();
    engine.frame();
    sm().PlayerCar = Ref<GameObject>(car);
    // On the plane this is (10, 10) against a heading of +x, so 45 degrees. With the fall included
    // the angle would be about 72.
    body.setVelocity({10, -30, 10});  // 45 degrees off the heading, whatever the fall
    auto r = sm().measure();
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->angleDeg, 45, 0.01);
    // Unlike the angle, the speed includes the fall: the length is about 33.2 m/s, or 119 km/h.
    EXPECT_NEAR(r->speedKmh, body.velocity().length() * 3.6f, 0.01);
    body.setVelocity({0, -5, 0});
    // A straight fall has no direction on the plane, so the angle must come out as 0 and not as an
    // undefined value.
    EXPECT_EQ(sm().measure()->angleDeg, 0);
    engine.destroy(car);
    engine.frame();
    EXPECT_FALSE(sm().measure());  // a car that is gone stops the scoring
}

// ---- the track browser ---------------------------------------------------------------------

class Browser : public ::testing::Test {
  protected:
    Browser() {
        engine.setPrefs(PreferenceStore::inMemory());
        engine.registerScene("Tracks", [this](Scene& s) {
            GameObject& panel = s.create("TrackPanel");
            panel.setActive(false);
            this->panel = &panel;
            browser = &panel.addComponent<TrackSelcetion>();
            for (int i = 0; i < 3; ++i) {
                GameObject& card = s.create(std::string("Card ") + char('A' + i), &panel);
                card.addComponent<Button>();
                // The order of the children matters, as they are reached by index: the lock holder
                // is child 0, the info 1 and the buy button 2, with the best score as child 2 of
                // the info. The first card has no buy button.
                GameObject& lockHolder = s.create("LockHolder", &card);
                s.create("Lock", &lockHolder).setActive(false);
                GameObject& info = s.create("Info", &card);
                s.create("Name", &info);
                s.create("Caption", &info);
                s.create("Best", &info).addComponent<Text>();
                if (i > 0) {
                    GameObject& buy = s.create("Buy", &card);
                    s.create("Price", &buy).addComponent<Text>();
                    buy.setActive(false);
                }
                card.setActive(i == 0);
                browser->tracks.emplace_back(&card);
            }
            GameObject& notice = s.create("NotEnough", &panel);
            notice.setActive(false);
            browser->notenough = Ref<GameObject>(notice);
        });
        engine.loadScene("Tracks");
        engine.frame();
    }
    // The tests store their preferences before calling this, because the cards are filled in from
    // them when the panel opens.
    void open() {
        panel->setActive(true);
        engine.frame();
    }
    void close() { panel->setActive(false); }
    GameObject& card(int i) { return *browser->tracks[static_cast<size_t>(i)]; }
    bool locked(int i) { return card(i).child(0)->child(0)->activeSelf(); }
    bool interactable(int i) { return card(i).getComponent<Button>()->interactable; }
    std::string best(int i) { return card(i).child(1)->child(2)->getComponent<Text>()->text; }
    // Gives the index of the visible card, or -1 when none or more than one is on, so comparing
    // with an index also checks that the card is alone.
    int shown() {
        int n = 0, which = -1;
        for (int i = 0; i < 3; ++i)
            if (card(i).activeSelf()) ++n, which = i;
        return n == 1 ? which : -1;
    }

    Engine engine;
    GameObject* panel = nullptr;
    TrackSelcetion* browser = nullptr;
};

TEST_F(Browser, BrowsingWrapsRoundAndReopeningShowsTrackAAlone) {
    engine.prefs().setInt("TrackABest", 1234);
    open();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(best(0), "1234");
    browser->left();
    EXPECT_EQ(shown(), 2);
    // From C the two steps wrap to A and go on to B.
    browser->right();
    browser->right();
    EXPECT_EQ(shown(), 1);
    browser->right();
    EXPECT_EQ(shown(), 2);
    browser->right();
    EXPECT_EQ(shown(), 0);
    // Leaves C showing, so that reopening on A is a real reset.
    browser->left();
    close();
    open();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(browser->currenttrack, 0);
}

TEST_F(Browser, LockedTracksShowTheirPriceAndCannotStart) {
    engine.prefs().setInt("TrackC", 1);
    open();
    browser->right();
    EXPECT_TRUE(locked(1));
    EXPECT_FALSE(interactable(1));
    EXPECT_TRUE(card(1).child(2)->activeSelf());
    EXPECT_EQ(card(1).child(2)->child(0)->getComponent<Text>()->text, "5000");
    browser->right();  // C is bought, its best is 0
    EXPECT_FALSE(locked(2));
    EXPECT_TRUE(interactable(2));
    EXPECT_FALSE(card(2).child(2)->activeSelf());
    EXPECT_EQ(best(2), "0");
}

TEST_F(Browser, BuyingNeedsThePriceExactlyOrShowsTheNoticeForASecond) {
    struct Case {
        int track, coins;
        bool bought;
        int left;
    } cases[] = {{1, 4999, false, 4999}, {1, 5000, true, 0}, {2, 9999, false, 9999},
                 {2, 12000, true, 2000}};
    for (const Case& c : cases) {
        // The preferences last through the loop, so a track bought in one case must be locked
        // again for the next. Closing and opening the panel then makes the cards show it.
        engine.prefs().setInt("TrackB", 0);
        engine.prefs().setInt("TrackC", 0);
        TK_SaveData::Instance().Coins(c.coins);
        close();
        open();
        for (int i = 0; i < c.track; ++i) browser->right();
        // Vibrations add up over the cases, so they are compared before and after: one for a
        // refusal, none for a purchase.
        const int vibrations = engine.service<Device>().vibrations();
        browser->buytrack();
        const char* key = c.track == 1 ? "TrackB" : "TrackC";
        EXPECT_EQ(engine.prefs().getInt(key), c.bought ? 1 : 0) << c.coins;
        EXPECT_EQ(TK_SaveData::Instance().Coins(), c.left);
        EXPECT_EQ(locked(c.track), !c.bought);
        EXPECT_EQ(interactable(c.track), c.bought);
        EXPECT_EQ(card(c.track).child(2)->activeSelf(), !c.bought);
        EXPECT_EQ(browser->notenough->activeSelf(), !c.bought);
        EXPECT_EQ(engine.service<Device>().vibrations() - vibrations, c.bought ? 0 : 1);
        // Long enough for the notice to go away by itself, which also keeps it out of the next
        // case.
        engine.runSeconds(1.05);
        EXPECT_FALSE(browser->notenough->activeSelf());
    }
}

TEST_F(Browser, BuyingWhileTrackAIsShownChangesNothing) {
    // Enough for either of the other tracks, so a lack of coins cannot be why nothing is bought.
    TK_SaveData::Instance().Coins(20000);
    open();
    browser->buytrack();
    EXPECT_EQ(TK_SaveData::Instance().Coins(), 20000);
    // Checks for the key and not its value, as a stored 0 would read the same as nothing stored.
    EXPECT_FALSE(engine.prefs().hasKey("TrackB"));
    EXPECT_FALSE(browser->notenough->activeSelf());
}

}  // namespace
