// The stunt levels played by the human-model pilot: keys only, 200 ms late, no more than ten
// changes of the keys a second. The first ten levels it finishes without a fall; the later
// ones within the respawns a level gives.
#include <gtest/gtest.h>

#include <iostream>

#include "content/Content.h"
#include "content/tk/StuntPilot.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

using namespace sd;

class HumanStuntLevel : public ::testing::TestWithParam<int> {};

TEST_P(HumanStuntLevel, APersonWithKeysFinishesTheLevel) {
    const int index = GetParam();
    Engine engine;
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", index);
    engine.loadScene("TK_Gameplay");
    content::StuntRunOptions o;
    o.human = true;
    content::StuntRunResult r = content::driveStuntLevel(engine, o);
    std::cout << "level " << index + 1 << ": " << r.completed << " " << r.seconds << " s, " << r.respawns << " respawns, first fall " << r.firstFall << ", stopped " << r.stoppedAt << ", changes " << r.keyChanges << "\n";
    EXPECT_TRUE(r.completed) << "level " << index + 1 << (r.failed ? " failed" : " timed out") << " after "
                             << r.seconds << " s with " << r.respawns << " respawns; stopped before route point "
                             << r.stoppedAt;
    if (index < 10) {
        EXPECT_EQ(r.respawns, 0) << "level " << index + 1 << " needed a respawn, first before route point "
                                 << r.firstFall;
    }
    EXPECT_LE(r.keyChanges, static_cast<int>(r.seconds * 10) + 1) << "more than ten key changes a second";
}

INSTANTIATE_TEST_SUITE_P(Levels1To30, HumanStuntLevel, ::testing::Range(0, 30));
