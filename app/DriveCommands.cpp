// Runner commands of the car: scripted driving, the autopilot along a route, placing objects,
// and expectations on speed and position.
#include "app/Commands.h"
#include "app/ObjectPath.h"
#include "app/ScriptValue.h"
#include "content/tk/StuntPilot.h"
#include "platform/base/Log.h"
#include "platform/car/Scenario.h"
#include "platform/core/Engine.h"

namespace app {

namespace {

using std::optional;
using std::string;

// Applies when a script gives no TIMEOUT, whether the car follows the level's own route or a named
// one.
constexpr float kDefaultAutopilotTimeout = 120;  // game seconds

// Dereferences the parse result without a test, so it may only be given words that the matching
// check function, or a parseNumber call just before, has accepted.
float num(const Token& t) { return static_cast<float>(*parseNumber(t.text)); }

// The object at the path word, or ERROR; the car helpers take the object's own name path.
sd::GameObject* objectAt(RunContext& ctx, const Token& t, std::string& error) {
    ObjectPath p;
    parseObjectPath(t.text, p);  // checked while parsing
    return resolveObject(ctx.engine, p, error);
}

// Both ends of the range are allowed: THROTTLE takes -1 and 1 themselves but refuses 1.01. The
// number test has to come first because the dereference after it relies on a parsed value.
optional<string> checkRange(const Token& t, std::string_view what, double lo, double hi) {
    if (auto err = check::number(t, what)) return err;
    double v = *parseNumber(t.text);
    if (v < lo || v > hi) return sd::cat(what, " must be between ", lo, " and ", hi);
    return std::nullopt;
}

optional<string> checkDrive(Args a) {
    // The count goes first, since the checks after it index a[0] to a[2] unconditionally.
    if (auto err = check::count(a, 3, 4, "THROTTLE STEER SECONDS [handbrake]")) return err;
    if (auto err = checkRange(a[0], "THROTTLE", -1, 1)) return err;
    if (auto err = checkRange(a[1], "STEER", -1, 1)) return err;
    // The small positive minimum keeps out zero and negative durations.
    if (auto err = checkRange(a[2], "SECONDS", 0.001, 3600)) return err;
    if (a.size() == 4) return check::oneOf(a[3], {"handbrake"}, "the last word");
    return std::nullopt;
}
Outcome runDrive(RunContext& ctx, Args a) {
    // checkDrive lets the fourth word be nothing but "handbrake", so the number of words is enough
    // to tell whether it is pulled.
    if (!sd::car::drive(ctx.engine, num(a[0]), num(a[1]), num(a[2]), a.size() == 4))
        return Outcome::failure("there is no current car to drive");
    return Outcome::pass();
}

// What the autopilot concludes goes to the script's output and to the log, where `expect log`
// finds it.
void report(RunContext& ctx, const std::string& line) {
    // The same text goes to both places, so rewording a message also changes what scripts can
    // match in the log.
    ctx.out << "  " << line << "\n";
    sd::logInfo(line);
}

// The level's own route, driven as the playtest driver drives it: the route's speeds, the boost
// where it asks, back on the route after a respawn. The run ends where the game ends it.
Outcome runLevelPilot(RunContext& ctx, float timeout) {
    content::StuntRunOptions options;
    options.timeout = timeout;
    const content::StuntRunResult r = content::driveDeclaredRoute(ctx.engine, options);
    if (!r.started)
        return Outcome::failure("no current car, or the loaded scenes declare no route");
    // The end flags are tested before the failure flag, so a result carrying both is reported as
    // reaching the end. In the suffix completed outranks leftPlay, and routeDone on its own adds
    // no suffix.
    if (r.completed || r.routeDone || r.leftPlay)
        report(ctx, sd::cat("autopilot reached the end after ", r.seconds, " s",
                            r.completed  ? " (the level's finish)"
                            : r.leftPlay ? " (the car left play)"
                                         : ""));
    else if (r.failed)
        report(ctx, sd::cat("autopilot stopped: the run failed after ", r.seconds, " s"));
    else
        report(ctx, sd::cat("autopilot stopped at the timeout after ", r.seconds, " s"));
    if (r.respawns > 0)
        report(ctx,
               sd::cat("autopilot used ", r.respawns, r.respawns == 1 ? " respawn" : " respawns"));
    // A failed run or a timeout still passes the command. A script that cares about the outcome
    // has to check the reported line or the car's state afterwards.
    return Outcome::pass();
}

// `autopilot`, `autopilot PATH`, `autopilot TIMEOUT`, `autopilot PATH TIMEOUT`.
optional<string> checkAutopilot(Args a) {
    if (auto err = check::count(a, 0, 2, "[PATH] [TIMEOUT]")) return err;
    if (a.size() == 2) {
        if (auto err = check::path(a[0])) return err;
        return checkRange(a[1], "TIMEOUT", 0.001, 3600);
    }
    // A single word can be either argument. An unquoted number is the timeout, so 45 means 45
    // seconds while "45" in quotes names an object. runAutopilot repeats this test and the two
    // must stay the same, or a word would be checked as one thing and used as the other.
    if (a.size() == 1 && !a[0].quoted && parseNumber(a[0].text))
        return checkRange(a[0], "TIMEOUT", 0.001, 3600);
    if (a.size() == 1) return check::path(a[0]);
    return std::nullopt;
}
Outcome runAutopilot(RunContext& ctx, Args a) {
    std::string path;
    float timeout = kDefaultAutopilotTimeout;
    // Stays null when the script names no route.
    const Token* pathWord = nullptr;
    if (a.size() == 2) {
        pathWord = &a[0];
        timeout = num(a[1]);
    } else if (a.size() == 1) {
        if (!a[0].quoted && parseNumber(a[0].text))
            timeout = num(a[0]);
        else
            pathWord = &a[0];
    }
    if (pathWord) {
        std::string error;
        sd::GameObject* route = objectAt(ctx, *pathWord, error);
        if (!route) return Outcome::failure(error);
        path = route->path();
    }
    // Without a PATH word the path is still empty, which selects the route the level declares; a
    // named route goes to the plain waypoint autopilot below.
    if (path.empty()) return runLevelPilot(ctx, timeout);
    sd::car::AutopilotResult r = sd::car::autopilot(ctx.engine, path, timeout);
    if (!r.started)
        return Outcome::failure(sd::cat("no current car, or \"", path, "\" has no waypoints"));
    // A car the game takes away before the last waypoint (hidden at the finish) is done too.
    if (r.finished || r.leftPlay)
        report(ctx, sd::cat("autopilot reached the end after ", r.seconds, " s",
                            r.leftPlay ? " (the car left play)" : ""));
    else
        report(ctx, sd::cat("autopilot stopped at the timeout after ", r.seconds, " s"));
    // As with the level's route, running into the timeout is reported but does not fail the
    // command.
    return Outcome::pass();
}

optional<string> checkTeleport(Args a) {
    if (auto err = check::count(a, 4, 5, "PATH X Y Z [YAW]")) return err;
    if (auto err = check::path(a[0])) return err;
    // Words 1 to 3 are the coordinates and word 4, when present, is the yaw; the index picks the
    // name used in the message.
    for (size_t i = 1; i < a.size(); ++i)
        if (auto err = check::number(a[i], i == 4 ? "YAW" : "X, Y and Z")) return err;
    return std::nullopt;
}
Outcome runTeleport(RunContext& ctx, Args a) {
    std::string error;
    sd::GameObject* g = objectAt(ctx, a[0], error);
    if (!g) return Outcome::failure(error);
    // Left unset when there is no fifth word, so that a missing yaw stays distinct from a yaw of
    // 0.
    std::optional<float> yaw;
    if (a.size() == 5) yaw = num(a[4]);
    if (!sd::car::teleport(ctx.engine, g->path(), {num(a[1]), num(a[2]), num(a[3])}, yaw))
        return Outcome::failure(
            sd::cat("\"", g->path(), "\" cannot be placed (it must be active)"));
    return Outcome::pass();
}

optional<string> checkExpectSpeed(Args a) {
    if (auto err = check::count(a, 2, 2, "OP N")) return err;
    // Limits OP to the four comparisons; equality is not offered.
    if (auto err = check::oneOf(a[0], {">=", "<=", ">", "<"}, "OP")) return err;
    return check::number(a[1], "N");
}
Outcome runExpectSpeed(RunContext& ctx, Args a) {
    std::string want = sd::cat(a[0].text, " ", a[1].text, " km/h");
    auto speed = sd::car::currentSpeedKmh();
    (void)ctx;
    // Having no car counts as an expectation that did not hold, with the wanted speed in the
    // message, rather than as a command failure.
    if (!speed) return Outcome::mismatch(want, "no current car");
    // A comparison that yields no answer counts as not held.
    bool ok = sd::car::compareSpeed(*speed, a[0].text, num(a[1])).value_or(false);
    return ok ? Outcome::pass() : Outcome::mismatch(want, sd::cat(*speed, " km/h"));
}

optional<string> checkExpectNear(Args a) {
    if (auto err = check::count(a, 5, 5, "PATH X Y Z RADIUS")) return err;
    if (auto err = check::path(a[0])) return err;
    // Stops before word 4, the radius, which gets a range check of its own.
    for (size_t i = 1; i < 4; ++i)
        if (auto err = check::number(a[i], "X, Y and Z")) return err;
    // A radius of 0 is accepted and then asks for a distance of exactly 0.
    return checkRange(a[4], "RADIUS", 0, 1e9);
}
Outcome runExpectNear(RunContext& ctx, Args a) {
    sd::Vec3 target{num(a[1]), num(a[2]), num(a[3])};
    float radius = num(a[4]);
    std::string want =
        sd::cat("within ", radius, " of (", target.x, ", ", target.y, ", ", target.z, ")");
    std::string error;
    sd::GameObject* g = objectAt(ctx, a[0], error);
    // An object that cannot be resolved is a mismatch, with the resolver's reason given as what
    // was found.
    if (!g) return Outcome::mismatch(want, error);
    sd::Vec3 p = g->transform().position();
    float d = sd::distance(p, target);
    // The edge counts as near: a distance of 5 passes with RADIUS 5 and misses with RADIUS 4.9.
    if (d <= radius) return Outcome::pass();
    return Outcome::mismatch(want, sd::cat("(", p.x, ", ", p.y, ", ", p.z, "), ", d, " away"));
}

// Each row pairs a run function with the check it depends on: the run functions index their words
// and convert numbers without testing them again. The flag is true for the two expectations and
// false for the commands that act.
const Command kDrive[] = {
    {"drive", "THROTTLE STEER SECONDS [handbrake]", false, checkDrive, runDrive},
    {"autopilot", "[PATH] [TIMEOUT]", false, checkAutopilot, runAutopilot},
    {"teleport", "PATH X Y Z [YAW]", false, checkTeleport, runTeleport},
    {"expect speed", "OP N", true, checkExpectSpeed, runExpectSpeed},
    {"expect near", "PATH X Y Z RADIUS", true, checkExpectNear, runExpectNear},
};

}  // namespace

// The span points at a static table, so it stays valid for the whole run.
std::span<const Command> driveCommands() { return kDrive; }

}  // namespace app
