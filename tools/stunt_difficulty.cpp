// Measures how hard each stunt level is by playing it: the playtest driver drives every level
// with each car of the roster, first without the boost and, when that run needs a respawn,
// again with the boost where the route asks for it; then the human-model pilot (keys only,
// 200 ms late) plays it once with the first car. It prints a table (level, setting, signature
// pieces, length, gaps, the first car's finish time, the share of runs that needed the boost
// or a respawn, the human-model pilot's result and the medal times) and can write it into a
// README between the markers <!-- difficulty --> and <!-- /difficulty -->.
//
//   stunt_difficulty [--levels FIRST-LAST] [--cars N] [--readme FILE]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "content/Content.h"
#include "content/tk/StuntLevels.h"
#include "content/tk/StuntPilot.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/StuntMedals.h"

namespace {

// Adds up what a level's recipe says about its road, then drives the level many times and sets
// both side by side in one table row. The main loop takes each level through shapeOf, then through
// play for every car and speed, and last through the human-model run. Each run gets an engine of
// its own, so the results do not depend on the order of runs. Rows are printed as they are
// finished and also collected, and the README is changed only after the last level.
struct Shape {
    float length = 0;
    int gaps = 0;
    int rings = 0, launches = 0, pipes = 0, hairpins = 0, boostedGaps = 0, banks = 0, obstacles = 0;
    float longestGap = 0;
    float narrowest = 12;
    int coins = 0;
};

// Walks the segments once. What a and b mean depends on the kind: for most pieces a is the length,
// for L and R the length is b.
Shape shapeOf(std::string_view recipe) {
    Shape s;
    float width = 12;
    for (const content::Segment& seg : content::parseRecipe(recipe).segments) {
        switch (seg.kind) {
            case 'S':
            case 'U':
            case 'D':
            case 'A':
                s.length += seg.a;
                break;
            case 'Z':
                s.length += seg.a, ++s.pipes;
                break;
            case 'L':
            case 'R':
                // A comparison adds 1 or 0, so a bend counts as a hairpin from 150 upwards and 149
                // does not.
                s.length += seg.b, s.hairpins += seg.a >= 150;
                break;
            case 'G':
                s.length += seg.a, ++s.gaps, s.longestGap = std::max(s.longestGap, seg.a);
                // A gap of 60 or more is counted twice, among the gaps and among the boosted ones.
                s.boostedGaps += seg.a >= 60;
                break;
            // A launch is also a gap and can be the longest one, but it is not added to the
            // boosted gaps.
            case 'T':
                s.length += seg.a, ++s.gaps, ++s.launches,
                    s.longestGap = std::max(s.longestGap, seg.a);
                break;
            case 'I':
                ++s.rings;
                break;
            case 'K':
                s.banks += seg.a > 0;
                break;
            case 'M':
            case 'O':
            case 'X':
                ++s.obstacles;
                break;
            case 'W':
                // The width holds for the segments that follow until the next W.
                width = seg.a;
                break;
            case 'C':
            case 'E':
                s.coins += static_cast<int>(seg.a);
                break;
            default:
                break;
        }
        // Taken after every segment, so a W counts at once. Widths 12, 8, 12 give 8, and a road
        // that is wider throughout still gives the starting 12.
        s.narrowest = std::min(s.narrowest, width);
    }
    return s;
}

// Level and car count from 0 here, while the printed tables count from 1. The preferences live in
// memory, so a run neither reads nor leaves saved progress, and they are set before the scene is
// loaded so that they are in place when it starts.
content::StuntRunResult play(int level, int car, bool boost, float speedScale, bool human = false) {
    sd::Engine engine;
    engine.setPrefs(sd::PreferenceStore::inMemory());
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", level);
    engine.prefs().setInt("carnum", car);
    engine.loadScene("TK_Gameplay");
    content::StuntRunOptions o;
    o.boost = boost;
    o.speedScale = speedScale;
    o.human = human;
    return content::driveStuntLevel(engine, o);
}

// The pieces a level is built round: the new ones first, then what else stands out.
std::string signatureOf(const Shape& s) {
    // One ring and three launches become "a ring, 3 launches". Counts of zero add nothing, not
    // even a comma.
    std::string out;
    auto add = [&](int n, const char* one, const char* many) {
        if (n <= 0) return;
        if (!out.empty()) out += ", ";
        out += n == 1 ? std::string(one) : std::to_string(n) + " " + many;
    };
    add(s.rings, "a ring", "rings");
    add(s.launches, "a launch", "launches");
    add(s.pipes, "a half-pipe", "half-pipes");
    add(s.boostedGaps, "a boosted gap", "boosted gaps");
    // Hairpins and banked bends are named only when none of the four pieces above occurs; with
    // none of these either, the level is called "jumps".
    if (out.empty()) {
        add(s.hairpins, "a hairpin", "hairpins");
        add(s.banks, "banked bends", "banked bends");
    }
    return out.empty() ? "jumps" : out;
}

// Gives "-" for a level without medal times, otherwise seconds with one decimal.
std::string medalsOf(int level) {
    const std::optional<tk::MedalTimes> t = tk::stuntMedalTimes(level);
    if (!t) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f / %.1f / %.1f", t->gold / 1000.0, t->silver / 1000.0,
                  t->bronze / 1000.0);
    return text;
}

// Finishing is not enough: a run that reached the end after a respawn is not clean.
bool clean(const content::StuntRunResult& r) { return r.completed && r.respawns == 0; }

// The value 1.0f must stay in this list, because main picks its reference run by comparing with
// exactly that.
constexpr float kSpeedScales[] = {1.0f, 0.9f, 0.8f};

void report(int car, float scale, bool boost, const content::StuntRunResult& r) {
    // Adding 0.5 before the cut to int rounds to the nearest percent, as 0.9f is not exactly 0.9
    // and could otherwise print as 89.
    std::cout << "  car " << car + 1 << " at " << static_cast<int>(scale * 100 + 0.5f) << " %"
              << (boost ? " with" : " without")
              << " the boost: " << (r.completed ? "finished" : "not finished") << ", " << r.respawns
              << " respawns, " << r.seconds << " s, " << r.coins << " coins";
    // A negative firstFall means that the car did not fall.
    if (r.firstFall >= 0) std::cout << ", first fell before route point " << r.firstFall;
    if (!r.completed) std::cout << ", stopped before route point " << r.stoppedAt;
    std::cout << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1, last = 30, cars = 8;
    std::string readme;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--levels") && i + 1 < argc) {
            // A single number such as "7" fills one value and stands for that level alone, while
            // "5-9" fills both.
            if (std::sscanf(argv[++i], "%d-%d", &first, &last) == 1) last = first;
        } else if (!std::strcmp(argv[i], "--cars") && i + 1 < argc) {
            cars = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--readme") && i + 1 < argc) {
            readme = argv[++i];
        } else {
            std::cerr
                << "usage: stunt_difficulty [--levels FIRST-LAST] [--cars N] [--readme FILE]\n";
            return 2;
        }
    }
    // The first level is clamped before the last because it is the lower bound for it. So the
    // range is never empty: "20-10" becomes level 20 alone.
    first = std::clamp(first, 1, 30);
    last = std::clamp(last, first, 30);
    cars = std::clamp(cars, 1, 10);
    sd::log::setStderrLevel(sd::LogLevel::Error);

    std::ostringstream table;
    table << "| level | setting | signature pieces | road m | gaps | longest gap m | narrowest m | "
             "coins | car 1: finish s, coins | runs needing the boost | runs needing a respawn | "
             "human-model pilot, car 1 | gold / silver / bronze s |\n"
          << "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    // Holds the latest level at which the reference run fails even with the boost, or 0 for none.
    // A later level replaces an earlier one.
    int worst = 0;
    for (int level = first; level <= last; ++level) {
        const Shape shape = shapeOf(content::stuntLevelRecipes()[static_cast<size_t>(level - 1)]);
        int needBoost = 0, needRespawn = 0, runs = 0;
        float finish = -1;
        int picked = 0;
        // Every car at the route's speeds and at 90 % and 80 % of them: a steady driver, and
        // two more timid ones.
        for (float scale : kSpeedScales) {
            // The run count goes up in the loop's step, so it also counts runs that leave through
            // continue. Eight cars at three speeds make 24.
            for (int car = 0; car < cars; ++car, ++runs) {
                // The first car at full speed is the run whose time and coins are shown in the
                // row.
                const bool reference = car == 0 && scale == 1.0f;
                content::StuntRunResult r = play(level - 1, car, false, scale);
                // Details of single runs are printed only when one level is asked for.
                if (first == last) report(car, scale, false, r);
                if (clean(r)) {
                    if (reference) finish = r.seconds, picked = r.coins;
                    continue;
                }
                // Reached only when the run without the boost was not clean. Each such pair adds
                // to exactly one of the two counts, and a boosted run that does not finish counts
                // as needing a respawn.
                content::StuntRunResult b = play(level - 1, car, true, scale);
                if (first == last) report(car, scale, true, b);
                if (clean(b))
                    ++needBoost;
                else
                    ++needRespawn;
                // The boosted run stands in for the failed one. If it does not finish, -1 becomes
                // "-" in the row, but its coins are still shown.
                if (reference) finish = b.completed ? b.seconds : -1, picked = b.coins;
                if (reference && !clean(b)) worst = level;
            }
        }
        // A person at the keys: finished in how long and with how many respawns, or not.
        const content::StuntRunResult h = play(level - 1, 0, true, 1.0f, true);
        if (first == last)
            std::cout << "  human-model pilot: " << (h.completed ? "finished" : "not finished")
                      << ", " << h.respawns << " respawns, " << h.seconds << " s\n";
        char human[64];
        if (h.completed)
            std::snprintf(human, sizeof human, "%d s, %d respawn%s",
                          static_cast<int>(h.seconds + 0.5f), h.respawns,
                          h.respawns == 1 ? "" : "s");
        else
            std::snprintf(human, sizeof human, "not finished (%d respawns)", h.respawns);
        const std::optional<content::StuntThemeKind> theme = content::stuntLevelTheme(level - 1);
        char row[512];
        // The strings made in the argument list live until the end of this statement, so their
        // c_str() pointers are valid while snprintf reads them.
        std::snprintf(
            row, sizeof row,
            "| %d | %s | %s | %.0f | %d | %.0f | %.0f | %d | %s, %d | %d of %d | %d of %d | %s | "
            "%s |\n",
            level, theme ? content::stuntThemeName(*theme) : "-", signatureOf(shape).c_str(),
            shape.length, shape.gaps, shape.longestGap, shape.narrowest, shape.coins,
            finish < 0 ? "-" : std::to_string(static_cast<int>(finish + 0.5f)).c_str(), picked,
            needBoost, runs, needRespawn, runs, human, medalsOf(level - 1).c_str());
        table << row;
        std::cout << row << std::flush;
    }
    if (!readme.empty()) {
        std::ifstream in(readme);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const std::string open = "<!-- difficulty -->\n", close = "<!-- /difficulty -->";
        size_t a = s.find(open), b = s.find(close);
        // An unreadable README gives empty text and ends here as well, before the file is opened
        // for writing.
        if (a == std::string::npos || b == std::string::npos || b < a) {
            std::cerr << readme << ": no <!-- difficulty --> ... <!-- /difficulty --> markers\n";
            return 1;
        }
        // Both markers are kept, so the next run finds them again.
        s = s.substr(0, a + open.size()) + table.str() + s.substr(b);
        std::ofstream(readme) << s;
    }
    // This is a message only; the exit status stays 0.
    if (worst)
        std::cerr << "level " << worst << ": the first car needs a respawn even with the boost\n";
    return 0;
}
