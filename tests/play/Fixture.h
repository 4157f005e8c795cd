#pragma once
// A small TK gameplay scene built by hand for the play and track tests: the level controller,
// the run controller, car templates carrying the trigger handler, stunt level templates, the
// dialogues and labels they drive, and stand-ins for the optional singletons (ad mediator,
// drift score counter, gate chain) that record what they were asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/look/Animation.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/Custom.h"
#include "play/DriftScoring.h"
#include "play/TK_GameController.h"
#include "play/levelcomplete.h"
#include "play/levelfailed.h"
#include "state/AdMediator.h"
#include "state/TK_SaveData.h"
#include "track/GameTriggers.h"

// Stand-in for the ad mediator: records interstitial and rewarded-video requests.
class AdCalls : public sd::Behaviour, public AdMediator {
    SD_COMPONENT(AdCalls, sd::Behaviour)
  public:
    void start() override {
        if (!AdMediator::instance) AdMediator::instance = this;  // the first, as the real one
    }
    int interstitials = 0;
    std::vector<std::string> rewards;
    bool oneTime = true;
    static inline int allInterstitials = 0;  // across scene loads
    int secondaryFirst = 0;
    void Admob_Unity() override {
        ++interstitials;
        ++allInterstitials;
    }
    void Unity_Admob() override { ++secondaryFirst; }
    void RewardVideo(std::string tag) override { rewards.push_back(std::move(tag)); }
    void clearOneTime() override { oneTime = false; }
    static void describe(sd::Describe<AdCalls>&) {}
};

// Stand-in for the drift score counter.
class ScoreManager : public sd::Behaviour, public DriftScore {
    SD_COMPONENT(ScoreManager, sd::Behaviour)
  public:
    int completes = 0, fails = 0, wasted = 0;
    void awake() override {
        if (!DriftScore::instance) DriftScore::instance = this;  // the first live one
    }
    void complete() override { ++completes; }
    void fail() override { ++fails; }
    void wastescore() override { ++wasted; }
    static void describe(sd::Describe<ScoreManager>&) {}
};

// Stand-in for the drift gate chain.
class checkpoint : public sd::Behaviour, public GateChain {
    SD_COMPONENT(checkpoint, sd::Behaviour)
  public:
    bool canfinish = false;
    void start() override { GateChain::instance = this; }
    bool finishCounts() const override { return canfinish; }
    static void describe(sd::Describe<checkpoint>& d) {
        d.field("canfinish", &checkpoint::canfinish);
    }
};

struct SceneOptions {
    int cars = 2;          // car templates "Car0", "Car1", ...
    int stuntLevels = 3;   // stunt level templates "Level 1", ...
    int levelRecords = 2;  // TK_GameController.levels
    bool timed = false;
    int minutes = 0, seconds = 0;
    bool rewardBase = false;
    int coinReward = 0, gemReward = 0;
    bool gemLabel = true;
    bool ads = true;
    bool scoreManager = false;
    bool carPhysics = false;  // the cars fall and have a chassis collider
};

class PlayFixture : public ::testing::Test {
  protected:
    PlayFixture() {
        engine.setPrefs(sd::PreferenceStore::inMemory());
        AdCalls::allInterstitials = 0;
    }

    // Registers "TK_MainMenu" (empty) and "TK_Gameplay" (the fixture), loads the latter and
    // runs one frame so that everything has started.
    void load(SceneOptions opts = {});
    // Runs whole frames for about S seconds of unscaled time.
    void run(double s) { engine.runSeconds(s); }

    sd::PreferenceStore& prefs() { return engine.prefs(); }
    TK_SaveData& save() { return TK_SaveData::Instance(); }
    sd::GameObject& object(std::string_view path);
    TK_GameController& gc() { return *TK_GameController::instance; }
    Custom& custom() { return *Custom::instance; }
    GameTriggers& triggers() { return *GameTriggers::instance; }
    sd::GameObject& car() { return *custom().My_corolla_car; }
    sd::Rigidbody& carBody() { return *custom().corolla_car; }
    sd::Text& label(std::string_view path) { return *object(path).getComponent<sd::Text>(); }
    AdCalls* ads() { return engine.findObjectOfType<AdCalls>(); }

    // A trigger volume or solid object with TAG at POS, for sending to the car.
    sd::Collider& volume(std::string name, std::string tag, sd::Vec3 pos = {}, sd::Quat rot = {});
    void enter(sd::Collider& other) { engine.sendTrigger(car(), 0, other); }
    void touch(sd::Collider& other) {
        sd::Collision c;
        c.collider = &other;
        c.gameObject = &other.gameObject();
        engine.sendCollision(car(), 0, c);
    }

    sd::Engine engine;
    int gameplayLoads = 0;  // times the gameplay scene was built
    SceneOptions options;   // what the next build of the gameplay scene holds
};
