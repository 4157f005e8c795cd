#include "content/tk/StuntPilot.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "content/tk/EndlessTrack.h"
#include "drift/ScoreManager.h"
#include "platform/car/CarComponents.h"
#include "platform/car/HumanPilot.h"
#include "platform/physics/Components.h"
#include "play/Custom.h"
#include "play/GameManager.h"
#include "play/Gamplay.h"
#include "track/GameTriggers.h"
#include "track/noscontroller.h"

namespace content {

namespace {

// A car that moves this far in one frame was put back by the game (no car drives 15 m in a
// frame: 300 km/h is 1.4 m at 60 frames a second).
constexpr float kPutBackJump = 15.0f;
// Game seconds to wait at the route's end for a stop volume or a finish panel.
constexpr double kEndScreenWait = 4.0;

// Holds a copy of the position, not the waypoint, so it stays usable after an endless piece is
// removed. The defaults apply when the name asks for nothing.
struct Hint {
    sd::Vec3 at;
    float speed = 60;
    bool boost = false;
};

// "WP 3 v90 nos": the speed after " v", the boost when the name ends in " nos".
Hint readHint(const sd::GameObject& wp) {
    Hint h;
    h.at = wp.transform().position();
    std::string_view name = wp.name;
    if (size_t v = name.find(" v"); v != std::string_view::npos) {
        std::string_view rest = name.substr(v + 2);
        float speed = 0;
        // Parsing stops at the first character that is not part of a number, so "90 nos" gives 90.
        // An unreadable or zero speed leaves the default of 60.
        auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), speed);
        if (ec == std::errc() && speed > 0) h.speed = speed;
    }
    h.boost = name.ends_with(" nos");
    return h;
}

// The first waypoint ahead of POS: the one after the nearest.
int resumeFrom(const std::vector<Hint>& hints, sd::Vec3 pos) {
    // With equal distances the earlier point wins. The result stops at the last point: of five
    // hints with the fourth nearest (index 3) it gives 4, and with the last nearest also 4.
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < hints.size(); ++i) {
        float d = sd::distance(hints[i].at, pos);
        if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
    }
    return std::min(best + 1, static_cast<int>(hints.size()) - 1);
}

}  // namespace

StuntRunResult driveStuntLevel(sd::Engine& engine, const StuntRunOptions& options) {
    // A scene loaded at once starts its controllers in the next frame.
    for (int f = 0; f < 3 && !Custom::instance; ++f) engine.frame();
    Custom* game = Custom::instance.get();
    if (!game) return {};
    StuntRunScreens screens{
        game->LevelCompleteDialogue, game->LevelFailDG, game->continuebutton,
        [ref = sd::Ref<Custom>(game)] { return ref ? ref->introSet() : nullptr; }};
    return driveStuntLevel(engine, screens, options);
}

StuntRunResult driveStuntLevel(sd::Engine& engine, const StuntRunScreens& screens,
                               const StuntRunOptions& options) {
    StuntRunResult r;
    sd::CarController* car = sd::CarController::current();
    sd::WaypointRoute* route = sd::WaypointRoute::declaredRoute(engine);
    if (!car || !route) return r;
    // The endless track's route grows ahead and shrinks behind as pieces come and go.
    EndlessTrack* endless = engine.findObjectOfType<EndlessTrack>();
    std::vector<Hint> hints;
    const sd::Ref<sd::GameObject> routeObj(&route->gameObject());
    auto readRoute = [&] {
        hints.clear();
        if (endless) {
            for (const sd::GameObject* wp : endless->routeAhead()) hints.push_back(readHint(*wp));
        } else if (routeObj) {
            for (const auto& wp : routeObj->children()) hints.push_back(readHint(*wp));
        }
    };
    readRoute();
    if (hints.empty()) return r;
    r.started = true;

    // Everything below is held by reference that reads as missing once it is destroyed: a
    // new scene (a restart, a skip) takes the car away in the middle of the drive.
    const sd::Ref<sd::GameObject> carObj(&car->gameObject());
    const sd::Ref<sd::CarController> carRef(car);
    const sd::Ref<sd::Rigidbody> body(car->rigidbody());
    auto held = [&] { return body && body->isKinematic(); };

    // The intro holds the car until it is released, and hides its camera set then.
    for (int f = 0; f < engine.fps() * 10 && carObj; ++f) {
        sd::GameObject* intro = screens.intro ? screens.intro() : nullptr;
        if (!(intro && intro->activeInHierarchy()) && !held()) break;
        engine.frame();
    }
    if (!carObj) {
        r.leftPlay = true;
        return r;
    }

    auto waypoints = [&] {
        std::vector<sd::PilotWaypoint> out;
        for (const Hint& h : hints) out.push_back({h.at, h.speed, h.boost});
        return out;
    };
    // The boost button, pressed and released as a finger would.
    bool holding = false;
    auto holdBoost = [&](bool want) {
        noscontroller* nos = noscontroller::instance.get();
        if (!nos || want == holding) return;
        if (want)
            nos->mouseDown();
        else
            nos->mouseUp();
        holding = want;
        r.boosted = r.boosted || want;
    };

    // One of two drivers: the autopilot on the car, or a person at the keys.
    sd::Ref<sd::WaypointAutopilot> pilot;
    std::optional<sd::KeyboardPilotInput> keyboard;
    std::optional<sd::HumanPilot> human;
    if (options.human) {
        sd::PilotInput* input = options.input;
        if (!input) input = &keyboard.emplace(engine.service<sd::CarSystem>().controls, holdBoost);
        sd::HumanPilotSettings settings;
        settings.speedScale = options.speedScale;
        settings.useBoost = options.boost;
        human.emplace(*input, settings);
        human->follow(waypoints(), false);
    } else {
        auto* found = carObj->getComponent<sd::WaypointAutopilot>();
        if (!found) found = &carObj->addComponent<sd::WaypointAutopilot>();
        pilot = sd::Ref<sd::WaypointAutopilot>(found);
        std::vector<sd::Vec3> points;
        for (const Hint& h : hints) points.push_back(h.at);
        pilot->follow(points, false);
        pilot->setEnabled(true);
    }
    auto nextPoint = [&] {
        return std::clamp(human ? human->next() : pilot->next, 0,
                          static_cast<int>(hints.size()) - 1);
    };
    auto routeFinished = [&] { return human ? human->finished() : pilot->finished; };

    const sd::Ref<sd::GameObject>& complete = screens.complete;
    const sd::Ref<sd::GameObject>& failed = screens.failed;
    const sd::Ref<sd::GameObject>& offer = screens.offer;
    auto showing = [](const sd::Ref<sd::GameObject>& g) { return g && g->activeInHierarchy(); };
    int laidSeen = endless ? endless->laid : 0;
    double nextSecond = 1;
    bool wasHeld = false;  // the car was held for a respawn
    sd::Vec3 lastPos = carObj->transform().position();
    double routeDoneAt = -1;  // game time the last waypoint was reached
    const double start = engine.time().time;
    const long maxFrames =
        static_cast<long>(options.timeout * 3 * static_cast<float>(engine.fps()));
    for (long f = 0; f < maxFrames && engine.time().time - start < options.timeout; ++f) {
        if (showing(complete)) {
            r.completed = true;
            break;
        }
        if (showing(failed) || showing(offer)) {
            r.failed = true;
            break;
        }
        if (!carObj || !carRef || (!human && !pilot)) {
            r.leftPlay = true;
            break;
        }
        if (!carObj->activeInHierarchy()) {
            engine.frame();  // hidden at the finish: the dialogue follows
            continue;
        }
        if (endless && endless->laid != laidSeen) {
            const sd::Vec3 target = hints[static_cast<size_t>(nextPoint())].at;
            laidSeen = endless->laid;
            readRoute();
            if (human) {
                human->reroute(waypoints(), carObj->transform().position());
            } else {
                std::vector<sd::Vec3> fresh;
                for (const Hint& h : hints) fresh.push_back(h.at);
                pilot->follow(fresh, false);
                pilot->next = resumeFrom(hints, target) - 1;
            }
        }
        // After a respawn the car is put back behind where it fell: drive on from there. The
        // TK scene holds the car still for a moment first; the mode scene and the classic
        // levels put it back at once, which shows as a jump no car can drive in one frame.
        const bool isHeld = held();
        const sd::Vec3 pos = carObj->transform().position();
        const bool putBack = !isHeld && sd::distance(pos, lastPos) > kPutBackJump;
        lastPos = pos;
        if ((isHeld || putBack) && !wasHeld && r.firstFall < 0) r.firstFall = nextPoint();
        if ((wasHeld && !isHeld) || putBack) {
            if (human) {
                human->resumeNear(pos);
            } else {
                pilot->next = resumeFrom(hints, pos);
                pilot->finished = false;
            }
            routeDoneAt = -1;
        }
        wasHeld = isHeld;
        if (options.endAtRouteEnd && routeFinished()) {
            // Stop volumes and finish panels come a moment after the last waypoint.
            if (routeDoneAt < 0) routeDoneAt = engine.time().time;
            if (engine.time().time - routeDoneAt >= kEndScreenWait) {
                r.routeDone = true;
                break;
            }
        }
        if (human) {
            if (isHeld)
                human->letGo(engine.time().time);
            else
                human->drive(engine.time().time, sd::viewOf(*carRef));
        } else {
            const int next = nextPoint();
            pilot->targetSpeed = hints[static_cast<size_t>(next)].speed * options.speedScale;
            holdBoost(options.boost && hints[static_cast<size_t>(next)].boost && !pilot->finished);
        }
        engine.frame();
        if (options.eachFrame) options.eachFrame();
        if (options.eachSecond && engine.time().time - start >= nextSecond) {
            nextSecond += 1;
            options.eachSecond();
        }
    }
    if (human) {
        human->letGo();
        r.keyChanges = human->changes();
    }
    holdBoost(false);
    if (GameTriggers* t = GameTriggers::instance.get()) {
        r.respawns = t->failtime;
        r.coins = t->coinscount;
    }
    r.seconds = static_cast<float>(engine.time().time - start);
    r.stoppedAt = hints.empty() ? -1 : nextPoint();
    if (pilot) pilot->setEnabled(false);
    return r;
}

StuntRunResult driveDeclaredRoute(sd::Engine& engine, const StuntRunOptions& options) {
    StuntRunOptions o = options;
    o.endAtRouteEnd = true;
    if (Custom* game = Custom::instance.get()) {
        StuntRunScreens screens{
            game->LevelCompleteDialogue, game->LevelFailDG, game->continuebutton,
            [ref = sd::Ref<Custom>(game)] { return ref ? ref->introSet() : nullptr; }};
        // The drift tracks end on the drift result panel.
        if (ScoreManager* drift = ScoreManager::instance.get();
            drift && drift->isActiveAndEnabled())
            screens.complete = drift->levelcomplete;
        return driveStuntLevel(engine, screens, o);
    }
    if (Gamplay* game = Gamplay::instance.get()) {
        StuntRunScreens screens{
            game->LevelCompleteDialogue, game->LevelFailDG, {}, [ref = sd::Ref<Gamplay>(game)] {
                return ref ? ref->stuntTimer.get() : nullptr;
            }};
        return driveStuntLevel(engine, screens, o);
    }
    if (GameManager* game = GameManager::instance.get())
        return driveStuntLevel(
            engine, StuntRunScreens{game->levelCompletePanel, game->levelFailedPanel, {}, {}}, o);
    return driveStuntLevel(engine, StuntRunScreens{}, o);
}

}  // namespace content
