/*
 * Times a stunt level by having the pilot drive it twice, without boost and then with it, each
 * time in a new engine, and keeps the better run. Preferences must be set before the gameplay
 * scene loads, and the kept time is read only after the drive.
 */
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

Run play(const std::function<void(sd::Engine&)>& choose, const std::function<int(sd::Engine&)>& keptMs,
         bool boost) {
    sd::Engine engine;
    engine.setPrefs(sd::PreferenceStore::inMemory());
    registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("carnum", 0);
    // Runs after the defaults above, so a caller's choice can override the mode or car.
    choose(engine);
    engine.loadScene("TK_Gameplay");
    StuntRunOptions o;
    o.boost = boost;
    const StuntRunResult r = driveStuntLevel(engine, o);
    // The time the game kept for the run, not the pilot's own clock (that runs on to the panel).
    return {r.completed, r.respawns, keptMs(engine)};
}

}  // namespace

AuthorTime measureAuthorTime(int level) {
    return measureAuthorTime([level](sd::Engine& e) { e.prefs().setInt("stuntLevels", level); },
                             [level](sd::Engine& e) { return tk::readStuntRecord(e.prefs(), level).bestMs; });
}

AuthorTime measureAuthorTime(const std::function<void(sd::Engine&)>& choose,
                             const std::function<int(sd::Engine&)>& keptMs) {
    AuthorTime best;
    for (bool boost : {false, true}) {
        const Run r = play(choose, keptMs, boost);
        if (!r.completed || r.ms <= 0) continue;
        const bool clean = r.respawns == 0;
        // Fewest milliseconds decides only between runs alike in cleanness: 41000 without respawns
        // replaces 38000 with one. An exact tie keeps the unboosted run.
        if (best.ms == 0 || (clean && !best.clean) || (clean == best.clean && r.ms < best.ms))
            best = {r.ms, clean};
    }
    return best;
}

}  // namespace content
