// Medals of the stunt levels: the targets the rule sets from the author time, what a finish
// wins and keeps in the saved game, repairs of a tampered save, and a finished level showing
// its targets and medal on the intro, the complete panel and the level list.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/tk/AuthorTime.h"
#include "content/tk/StuntPilot.h"
#include "frontend/TK_LevelSelection.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/Custom.h"
#include "play/StuntMedalPanel.h"
#include "play/StuntMedals.h"

using tk::Medal;

namespace {

TEST(StuntMedals, TargetsFollowTheRuleAndEachFinishWinsTheMedalItIsInside) {
    const tk::MedalTimes t = tk::medalTimesFor(28960);
    EXPECT_EQ(t.author, 28960);
    EXPECT_EQ(t.gold, 31900);    // x 1.1 = 31.856, up to the next tenth
    EXPECT_EQ(t.silver, 36200);  // x 1.25 exactly
    EXPECT_EQ(t.bronze, 43500);  // x 1.5 = 43.44
    struct Case {
        int ms;
        Medal won;
    } cases[] = {{28960, Medal::Author}, {28980, Medal::Gold},   {31900, Medal::Gold},
                 {31920, Medal::Silver}, {36200, Medal::Silver}, {43500, Medal::Bronze},
                 {43520, Medal::None},   {0, Medal::None}};
    for (const Case& c : cases) EXPECT_EQ(tk::medalFor(t, c.ms), c.won) << c.ms;

    // Every stunt level with a finish has an author time, and no level beyond them.
    for (int level = 0; level < 30; ++level)
        EXPECT_TRUE(tk::stuntMedalTimes(level)) << "level " << level + 1;
    EXPECT_FALSE(tk::stuntMedalTimes(30));
    EXPECT_FALSE(tk::stuntMedalTimes(-1));
}

TEST(StuntMedals, TheSavedGameKeepsTheBestTimeAndTheBestMedal) {
    auto prefs = sd::PreferenceStore::inMemory();
    const tk::MedalTimes t = *tk::stuntMedalTimes(4);
    struct Step {
        int ms;
        Medal won;
        bool newBest;
        int bestMs;
        Medal kept;
    } steps[] = {
        {t.bronze + 500, Medal::None, true, t.bronze + 500,
         Medal::None},  // a first finish, too slow
        {t.gold, Medal::Gold, true, t.gold, Medal::Gold},
        {t.bronze, Medal::Bronze, false, t.gold, Medal::Gold},  // slower: the gold stays
        {t.author, Medal::Author, true, t.author, Medal::Author},
        {t.author, Medal::Author, false, t.author, Medal::Author},  // as fast: not a new best
    };
    for (const Step& s : steps) {
        const tk::StuntFinish f = tk::recordStuntFinish(*prefs, 4, s.ms);
        EXPECT_EQ(f.won, s.won) << s.ms;
        EXPECT_EQ(f.newBest, s.newBest) << s.ms;
        EXPECT_EQ(prefs->getInt("StuntBestTime5"), s.bestMs) << s.ms;
        EXPECT_EQ(prefs->getInt("StuntMedal5"), static_cast<int>(s.kept)) << s.ms;
    }
    EXPECT_FALSE(prefs->hasKey("StuntBestTime4"));  // other levels untouched
}

TEST(StuntMedals, ASavedTimeOrMedalOutOfRangeFallsBackWithAWarning) {
    const tk::MedalTimes t = *tk::stuntMedalTimes(0);
    struct Case {
        int storedMs, storedMedal;
        int bestMs;
        Medal medal;
        bool warns;
    } cases[] = {
        {-5, 2, 0, Medal::Silver, true},                     // a negative time: never finished
        {tk::kMaxStuntTimeMs + 1, 0, 0, Medal::None, true},  // longer than any run
        {t.gold, 9, t.gold, Medal::Gold, true},              // the medal the time earns
        {t.silver, -1, t.silver, Medal::Silver, true},
        {0, 7, 0, Medal::None, true},
        {t.silver, 3, t.silver, Medal::Gold, false},  // won against earlier targets: kept
    };
    for (const Case& c : cases) {
        auto prefs = sd::PreferenceStore::inMemory();
        prefs->setInt("StuntBestTime1", c.storedMs);
        prefs->setInt("StuntMedal1", c.storedMedal);
        sd::LogCapture log;
        const tk::StuntRecord r = tk::readStuntRecord(*prefs, 0);
        EXPECT_EQ(r.bestMs, c.bestMs) << c.storedMs << "/" << c.storedMedal;
        EXPECT_EQ(r.medal, c.medal) << c.storedMs << "/" << c.storedMedal;
        EXPECT_EQ(log.contains("StuntMedals"), c.warns) << c.storedMs << "/" << c.storedMedal;
        // Repaired in the store, so the next reader gets the same without a warning.
        EXPECT_EQ(prefs->getInt("StuntBestTime1"), c.bestMs);
        EXPECT_EQ(prefs->getInt("StuntMedal1"), static_cast<int>(c.medal));
    }
}

std::string textAt(sd::Engine& e, const char* path) {
    sd::GameObject* g = e.find(path);
    auto* t = g ? g->getComponent<sd::Text>() : nullptr;
    return t ? t->text : sd::cat("<no label ", path, ">");
}

// The medal corner of a level button (found even while hidden).
sd::GameObject* medalOnButton(sd::Engine& e, int number) {
    sd::GameObject* button = e.find(sd::cat("Canvas/LevelPanel/Levels/", number));
    return button ? button->findChild("Medal") : nullptr;
}

content::StuntRunResult playLevel1(sd::Engine& e, float speedScale) {
    e.prefs().setInt("stuntLevels", 0);
    e.loadScene("TK_Gameplay");
    content::StuntRunOptions o;
    o.speedScale = speedScale;
    return content::driveStuntLevel(e, o);
}

TEST(StuntMedals, AFinishedLevelShowsItsMedalOnThePanelsAndTheLevelList) {
    sd::Engine e;
    e.setPrefs(sd::PreferenceStore::inMemory());
    content::registerScenes(e);
    e.prefs().setInt("modes", 1);
    const tk::MedalTimes t = *tk::stuntMedalTimes(0);
    const std::string targets = tk::describeTargets(t);

    // The intro shows the targets, and no best yet.
    e.prefs().setInt("stuntLevels", 0);
    e.loadScene("TK_Gameplay");
    for (int i = 0; i < 5; ++i) e.frame();
    EXPECT_EQ(textAt(e, "Canvas/StuntIntro/Medals/Targets"), targets);
    EXPECT_EQ(textAt(e, "Canvas/StuntIntro/Medals/MedalTime"), "");
    EXPECT_EQ(textAt(e, "Canvas/StuntIntro/Medals/Medal"), "No medal yet");

    // The pilot's own run is the author time (or, where it needs the boost, within gold).
    content::StuntRunResult run = playLevel1(e, 1.0f);
    ASSERT_TRUE(run.completed);
    ASSERT_TRUE(Custom::instance->stuntFinish());
    const tk::StuntFinish first = *Custom::instance->stuntFinish();
    EXPECT_GE(first.won, Medal::Gold);
    EXPECT_EQ(first.won, tk::medalFor(t, first.ms));
    // The pilot's clock runs on from the finish line to the panel.
    EXPECT_NEAR(first.ms, run.seconds * 1000 - 300, 300);
    EXPECT_EQ(textAt(e, "Canvas/LevelComplete/Targets"), targets);
    EXPECT_EQ(textAt(e, "Canvas/LevelComplete/Medal"), sd::cat(tk::medalName(first.won), " medal"));
    EXPECT_EQ(textAt(e, "Canvas/LevelComplete/MedalTime"), "Time " + tk::formatRunTime(first.ms));
    sd::GameObject* icon = e.find("Canvas/LevelComplete/MedalIcon");
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->activeInHierarchy());
    EXPECT_EQ(icon->getComponent<sd::Image>()->color, StuntMedalPanel::medalColor(first.won));
    EXPECT_EQ(e.prefs().getInt("StuntBestTime1"), first.ms);
    EXPECT_EQ(e.prefs().getInt("StuntMedal1"), static_cast<int>(first.won));

    // A timid run is slower: it shows its own medal (or none) and keeps the better one saved.
    run = playLevel1(e, 0.8f);
    ASSERT_TRUE(run.completed);
    const tk::StuntFinish slow = *Custom::instance->stuntFinish();
    EXPECT_GT(slow.ms, first.ms);
    EXPECT_LT(slow.won, first.won);
    EXPECT_FALSE(slow.newBest);
    EXPECT_EQ(textAt(e, "Canvas/LevelComplete/MedalTime"),
              sd::cat("Time ", tk::formatRunTime(slow.ms), "\nBest ", tk::formatRunTime(first.ms)));
    EXPECT_EQ(textAt(e, "Canvas/LevelComplete/Medal"),
              slow.won == Medal::None ? "No medal" : sd::cat(tk::medalName(slow.won), " medal"));
    EXPECT_EQ(e.prefs().getInt("StuntBestTime1"), first.ms);
    EXPECT_EQ(e.prefs().getInt("StuntMedal1"), static_cast<int>(first.won));

    // The next intro of the level shows the saved best and medal.
    e.prefs().setInt("stuntLevels", 0);
    e.loadScene("TK_Gameplay");
    for (int i = 0; i < 5; ++i) e.frame();
    EXPECT_EQ(textAt(e, "Canvas/StuntIntro/Medals/MedalTime"),
              "Best " + tk::formatRunTime(first.ms));
    EXPECT_EQ(textAt(e, "Canvas/StuntIntro/Medals/Medal"),
              sd::cat(tk::medalName(first.won), " medal"));

    // The level list: level 1 wears its medal, level 2 none.
    e.loadScene("TK_LevelSelection");
    for (int i = 0; i < 3; ++i) e.frame();
    ASSERT_TRUE(TK_LevelSelection::instance);
    TK_LevelSelection::instance->playMode(1);
    e.frame();
    sd::GameObject* medal1 = medalOnButton(e, 1);
    sd::GameObject* medal2 = medalOnButton(e, 2);
    ASSERT_TRUE(medal1 && medal2);
    EXPECT_TRUE(medal1->activeInHierarchy());
    EXPECT_EQ(medal1->getComponent<sd::Image>()->color, StuntMedalPanel::medalColor(first.won));
    EXPECT_FALSE(medal2->activeSelf());

    // The endless track has no medals: its intro shows none.
    e.prefs().setInt("modes", 3);
    e.loadScene("TK_Gameplay");
    for (int i = 0; i < 5; ++i) e.frame();
    ASSERT_NE(e.find("Canvas/StuntIntro"), nullptr);
    EXPECT_EQ(e.find("Canvas/StuntIntro/Medals"), nullptr);
}

}  // namespace

// The committed author times are the pilot's times on the levels as they are now; after a
// change to the levels or the handling, measure them again (content/README.md, "Medals").
TEST(StuntMedals, TheAuthorTimesAreThePilotsTimesOnTheLevelsAsTheyAre) {
    for (int level = 0; level <= 29; ++level) {
        const content::AuthorTime t = content::measureAuthorTime(level);
        EXPECT_EQ(t.ms, tk::stuntAuthorTimesMs()[static_cast<size_t>(level)])
            << "level " << level + 1
            << ": run build/tools/stunt_author_times --write play/StuntAuthorTimes.cpp --readme "
               "content/README.md";
    }
}
