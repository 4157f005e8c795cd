// Runner commands of replays: recording a run's inputs to a file, playing a file back, and
// checking that the playback ended where the recorded run did.
#include <ostream>

#include "app/Commands.h"
#include "app/Replays.h"
#include "app/ScriptValue.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/replay/Recorder.h"

namespace app {

namespace {

using std::optional;
using std::string;

// What the last `replay` of the run found, for `expect replay-result`.
struct LastPlayback {
    explicit LastPlayback(sd::Engine&) {}
    // Guards end, which holds a result only while this is true.
    bool played = false;
    PlaybackEnd end;
};

// Runs while the script is parsed. Only the bare word stop ends a recording; in quotes, "stop" is
// a file name.
optional<string> checkRecord(Args a) {
    if (auto err = check::count(a, 1, 2, "FILE [SEED]|stop")) return err;
    if (a[0].text == "stop" && !a[0].quoted) {
        // The count above lets "record stop 5" through, as it has two arguments.
        if (a.size() != 1) return "expected record stop";
        return std::nullopt;
    }
    // runRecord dereferences the parsed seed without testing it, so it relies on this check.
    if (a.size() == 2) return check::integer(a[1], "SEED");
    return std::nullopt;
}
Outcome runRecord(RunContext& ctx, Args a) {
    auto& recorder = ctx.engine.service<sd::replay::Recorder>();
    if (a[0].text == "stop" && !a[0].quoted) {
        if (!recorder.recording()) return Outcome::failure("no recording is running");
        RecordingSaved saved = stopRecording(ctx.engine);
        if (!saved.error.empty()) return Outcome::failure(saved.error);
        ctx.out << "  recorded " << saved.frames << " frames to " << saved.path << " ("
                << saved.bytes << " bytes)\n";
        return Outcome::pass();
    }
    // Without a SEED the run is seeded with 0.
    auto seed = a.size() == 2 ? static_cast<std::uint64_t>(*parseInt(a[1].text)) : 0u;
    // Loads the active scene afresh and destroys the persistent objects, so changes that earlier
    // script lines made to them are lost.
    if (auto err = startRecording(ctx.engine, a[0].text, seed)) return Outcome::failure(*err);
    return Outcome::pass();
}

optional<string> checkReplay(Args a) { return check::count(a, 1, 1, "FILE"); }
Outcome runReplay(RunContext& ctx, Args a) {
    auto& last = ctx.engine.service<LastPlayback>();
    // Cleared before the attempt, so that after a refused file the expect can't pass on the result
    // of an earlier replay.
    last.played = false;
    PlaybackEnd end = playReplay(ctx.engine, a[0].text);
    if (!end.error.empty()) return Outcome::failure(end.error);
    // Set even when the playback stopped short of its last frame; that is left for the expect to
    // report.
    last.played = true;
    last.end = end;
    ctx.out << "  replayed " << end.recorded.frames << " frames of " << end.recorded.scene << "\n";
    return Outcome::pass();
}

Outcome runExpectResult(RunContext& ctx, Args) {
    const auto& last = ctx.engine.service<LastPlayback>();
    if (!last.played) return Outcome::mismatch("a replay played to its end", "no replay played");
    const auto& r = last.end.recorded;
    // Gives the reason as the found side, while the expected side is built from the recorded end.
    // A car up to 0.01 m off still passes.
    if (auto found = playbackMismatch(last.end))
        return Outcome::mismatch(describeEnd(r.endScene, r.endHasCar, r.endPosition), *found);
    return Outcome::pass();
}

const Command kReplay[] = {
    {"record", "FILE [SEED]|stop", false, checkRecord, runRecord},
    {"replay", "FILE", false, checkReplay, runReplay},
    {"expect replay-result", "", true, [](Args a) { return check::count(a, 0, 0, ""); },
     runExpectResult},
};

}  // namespace

// Parsed script lines keep pointers to these entries, so the table has to be static.
std::span<const Command> replayCommands() { return kReplay; }

}  // namespace app
