// The real TK gameplay scene: each stunt level is played from its intro to the complete panel
// by the playtest driver, with the boost where the level needs it.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/tk/StuntPilot.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

using namespace sd;

class TKStuntLevel : public ::testing::TestWithParam<int> {};

TEST_P(TKStuntLevel, AutopilotFinishesWithoutRespawnAndTheNextLevelOpens) {
    const int index = GetParam();
    Engine engine;
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", index);
    engine.loadScene("TK_Gameplay");
    content::StuntRunResult r = content::driveStuntLevel(engine);
    EXPECT_TRUE(r.completed) << "level " << index + 1 << " did not complete in " << r.seconds
                             << " s; stopped before route point " << r.stoppedAt;
    EXPECT_EQ(r.respawns, 0) << "level " << index + 1 << " needed a respawn, first before route point "
                             << r.firstFall;
    EXPECT_GT(r.coins, 0) << "level " << index + 1 << ": no coin on the way";
    const int next = engine.prefs().getInt("stuntLevels");
    if (index < 29) EXPECT_EQ(next, index + 1);
    else EXPECT_TRUE(next >= 7 && next <= 28);
}

INSTANTIATE_TEST_SUITE_P(Levels1To30, TKStuntLevel, ::testing::Range(0, 30));
