#include "content/tk/AuthorTime.h"

#include "content/Content.h"
#include "content/tk/StuntPilot.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/StuntMedals.h"

namespace content {

namespace {

struct Run {
    bool completed = false;
    int respawns = 0;
    int ms = 0;
};

Run play(int level, bool boost) {
    sd::Engine engine;
    engine.setPrefs(sd::PreferenceStore::inMemory());
    registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", level);
    engine.prefs().setInt("carnum", 0);
    engine.loadScene("TK_Gameplay");
    StuntRunOptions o;
    o.boost = boost;
    const StuntRunResult r = driveStuntLevel(engine, o);
    // The time the game kept for the run, not the pilot's own clock (that runs on to the panel).
    return {r.completed, r.respawns, tk::readStuntRecord(engine.prefs(), level).bestMs};
}

}  // namespace

AuthorTime measureAuthorTime(int level) {
    AuthorTime best;
    for (bool boost : {false, true}) {
        const Run r = play(level, boost);
        if (!r.completed || r.ms <= 0) continue;
        const bool clean = r.respawns == 0;
        if (best.ms == 0 || (clean && !best.clean) || (clean == best.clean && r.ms < best.ms))
            best = {r.ms, clean};
    }
    return best;
}

}  // namespace content
