// A player's track in the TK gameplay scene: it plays under its own name, keeps its records,
// medals and replays under its content key and leaves the level series alone; publishing has
// the playtest pilot drive it, and a track the pilot cannot finish stays a draft.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/tk/StuntLevelSource.h"
#include "content/tk/StuntPilot.h"
#include "content/tracks/TrackPlay.h"
#include "content/tracks/TrackPublish.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "play/Custom.h"
#include "play/StuntMedals.h"

using namespace sd;

namespace {

tracks::Track trackOf(const char* name, const char* recipe) {
    tracks::Track t;
    t.name = name;
    t.pieces = content::parseRecipe(recipe).segments;
    return t;
}

std::string levelTitle(Engine& engine) {
    GameObject* title = engine.find("Canvas/HUD/LevelTitle/Text");
    return title ? title->getComponent<Text>()->text : "";
}

}  // namespace

TEST(TrackPlay, ATrackKeepsItsRecordsUnderItsKeyAndLeavesTheLevelSeriesAlone) {
    Engine engine;
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
    engine.prefs().setInt("stuntLevels", 6);
    engine.prefs().setInt("unlockedStuntLevel", 6);
    engine.prefs().setInt("coins", 100);
    tracks::Track t = trackOf("Short hop", "S80 C3 S40 U20/2 G8/1 S60");
    t.published = true;
    t.authorMs = 60000;  // generous: any finish wins the author medal
    tracks::choosePlayerTrack(engine, t);
    engine.loadScene("TK_Gameplay");
    engine.frame();
    EXPECT_EQ(levelTitle(engine), "Short hop");
    const content::StuntRunResult r = content::driveStuntLevel(engine);
    ASSERT_TRUE(r.completed);
    EXPECT_GT(r.seconds, 5.0f);
    engine.runSeconds(1);
    const tk::StuntRecord kept =
        tk::readStuntRecord(engine.prefs(), tk::trackRecordId(tracks::contentKey(t), t.authorMs));
    EXPECT_GT(kept.bestMs, 0);
    EXPECT_EQ(kept.medal, tk::Medal::Author);
    EXPECT_FALSE(engine.prefs().hasKey(tk::bestTimeKey(0)));
    EXPECT_EQ(engine.prefs().getInt("stuntLevels"), 6);
    EXPECT_EQ(engine.prefs().getInt("unlockedStuntLevel"), 6);
    // Its coins were picked up but pay no cash: the player places them.
    EXPECT_GT(engine.prefs().getInt("coinscount"), 0);
    EXPECT_EQ(engine.prefs().getInt("coins"), 100);
    // A built-in level chosen afterwards is that level again, with the level's own records.
    content::chooseStuntLevel(engine, content::builtInStuntLevel(2));
    EXPECT_FALSE(tracks::playedTrack(engine));
    engine.loadScene("TK_Gameplay");
    engine.frame();
    EXPECT_EQ(levelTitle(engine), "Level 3");
    ASSERT_NE(Custom::instance.get(), nullptr);
    EXPECT_FALSE(Custom::instance->chosenRecord);
}

TEST(TrackPublish, ThePilotsFinishIsTheAuthorTimeAndATrackItCannotFinishStaysADraft) {
    tracks::Track good = trackOf("Good", "S80 C3 V70 U20/3 G12/2 S60 R90/80 S40");
    const tracks::PublishResult ok = tracks::publishTrack(good);
    EXPECT_TRUE(ok.published) << ok.message;
    EXPECT_TRUE(good.published);
    EXPECT_GT(good.authorMs, 5000);
    EXPECT_EQ(good.authorMs, ok.authorMs);
    EXPECT_NE(ok.message.find("Author time"), std::string::npos);

    struct Case {
        const char* recipe;
        const char* reason;
    } drafts[] = {
        {"S80 V60 U20/2 G110/0 S60", "could not finish"},  // a gap no run-up clears
        {"G20/2 S60", "starts with a gap"},
        {"S100 R90/60 S40 R90/60 S40 R90/60 S100", "runs into the road"},
    };
    for (const Case& c : drafts) {
        SCOPED_TRACE(c.recipe);
        tracks::Track t = trackOf("Draft", c.recipe);
        t.published = true;
        t.authorMs = 1234;
        const tracks::PublishResult r = tracks::publishTrack(t);
        EXPECT_FALSE(r.published);
        EXPECT_FALSE(t.published);
        EXPECT_EQ(t.authorMs, 0);
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
    }
}
