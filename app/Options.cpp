/*
 * Turns the command line into an options record or a single error message, and supplies the usage
 * and version texts. The parser walks the words once, filling in options as it goes, and returns
 * at the first word it cannot accept. Rules about which options go together are applied after the
 * walk, so the order in which they were typed makes no difference. When a valued option is
 * repeated, the last value stays.
 */
#include "app/Options.h"

#ifndef SD_VERSION
// Stands in when the build defines no version. Any definition has to be a string literal, because
// versionText joins it to another literal at compile time.
#define SD_VERSION "0.0.0"
#endif

namespace app {

namespace {

// Accepts plain decimal digits only: an empty text, a sign, a space or a number too large for 64
// bits gives nullopt.
std::optional<uint64_t> parseUnsigned(std::string_view s) {
    // The largest 64-bit value has 20 digits. Longer texts are refused even when the extra digits
    // are leading zeros.
    if (s.empty() || s.size() > 20) return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        uint64_t d = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, since unsigned arithmetic would wrap silently. With v at
        // 1844674407370955161, a final digit 5 gives a limit of 1844674407370955161 and passes,
        // reaching UINT64_MAX; a final 6 lowers the limit to 1844674407370955160 and is refused.
        if (v > (UINT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

}  // namespace

// ARGS must not include the program's own name, because a bare word is an error. When error is
// set, the options hold only what was read before the problem.
CommandLine parseCommandLine(std::span<const std::string_view> args) {
    CommandLine cl;
    Options& o = cl.options;
    auto fail = [&](std::string message) {
        cl.error = std::move(message);
        return cl;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            // Splits at the first '=', so --script=a=b yields the value a=b. Only words with two
            // dashes are split: -h=1 stays whole and ends up as an unknown option.
            if (size_t eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        std::optional<std::string_view> value;
        // Fetches the option's value from after the '=' or else from the next word. On false the
        // error is already written and the caller just returns cl.
        auto needValue = [&](std::string_view what) -> bool {
            if (inlineValue) {
                value = inlineValue;
            } else if (i + 1 < args.size()) {
                // "--script --fresh" forgot the file: say so rather than take the option as
                // the value and stumble over what follows. (--script=--odd-name still works.)
                if (args[i + 1].starts_with("--")) {
                    cl.error = sd::cat(arg, " needs ", what, ", not the option ", args[i + 1]);
                    return false;
                }
                // Advances the outer loop's index, so the value is not read again as an argument
                // of its own.
                value = args[++i];
            } else {
                cl.error = sd::cat(arg, " needs ", what);
                return false;
            }
            // Catches both --script= and an empty next word. A value with a single dash does get
            // through: --seed -5 is turned down later, by parseUnsigned.
            if (value->empty()) {
                cl.error = sd::cat(arg, " needs ", what, ", not an empty value");
                return false;
            }
            return true;
        };
        // For options that are simply on or off; --fresh=1 is an error rather than a way to switch
        // it on.
        auto flag = [&](bool& target) {
            if (inlineValue) {
                cl.error = sd::cat(arg, " takes no value");
                return false;
            }
            target = true;
            return true;
        };

        if (arg == "--headless") {
            if (!flag(o.headless)) return cl;
        } else if (arg == "--fresh") {
            if (!flag(o.fresh)) return cl;
        } else if (arg == "--no-analytics") {
            if (!flag(o.noAnalytics)) return cl;
        } else if (arg == "--help" || arg == "-h") {
            // Help does not end the parsing, so --help followed by an unknown option still reports
            // that option.
            if (!flag(o.help)) return cl;
        } else if (arg == "--version") {
            if (!flag(o.version)) return cl;
        } else if (arg == "--script") {
            if (!needValue("a script file")) return cl;
            o.script = std::filesystem::path(*value);
        } else if (arg == "--replay") {
            if (!needValue("a replay file")) return cl;
            o.replay = std::filesystem::path(*value);
        } else if (arg == "--track") {
            if (!needValue("a track file")) return cl;
            o.track = std::filesystem::path(*value);
        } else if (arg == "--publish-track") {
            if (!needValue("a track file")) return cl;
            o.publishTrack = std::filesystem::path(*value);
        } else if (arg == "--data-dir") {
            if (!needValue("a folder")) return cl;
            o.dataDir = std::filesystem::path(*value);
        } else if (arg == "--screenshot") {
            if (!needValue("an image file")) return cl;
            o.screenshot = std::filesystem::path(*value);
        } else if (arg == "--scene") {
            if (!needValue("a scene name")) return cl;
            o.scene = std::string(*value);
        } else if (arg == "--seed") {
            if (!needValue("a number")) return cl;
            auto n = parseUnsigned(*value);
            if (!n)
                return fail(sd::cat("--seed must be a whole number from 0 to ", UINT64_MAX,
                                    ", not \"", *value, "\""));
            o.seed = *n;
        } else if (arg == "--fps") {
            if (!needValue("a number")) return cl;
            auto n = parseUnsigned(*value);
            // The upper bound also makes the narrowing to int below lossless.
            if (!n || *n < 1 || *n > 1000)
                return fail(
                    sd::cat("--fps must be a whole number from 1 to 1000, not \"", *value, "\""));
            o.fps = static_cast<int>(*n);
        } else if (arg == "--frames") {
            if (!needValue("a number")) return cl;
            auto n = parseUnsigned(*value);
            if (!n || *n < 1 || *n > 10'000'000)
                return fail(sd::cat("--frames must be a whole number from 1 to 10000000, not \"",
                                    *value, "\""));
            o.frames = static_cast<long>(*n);
        } else if (arg == "--log-level") {
            if (!needValue("a level")) return cl;
            // parseLevel writes an accepted level straight into the options, so there is no
            // assignment afterwards.
            if (!sd::log::parseLevel(*value, o.logLevel))
                return fail(sd::cat("--log-level must be info, warning, error or off, not \"",
                                    *value, "\""));
        } else if (arg.starts_with("-")) {
            // Any '=value' part has been cut off by now, so the message names the option alone.
            return fail(sd::cat("unknown option ", arg));
        } else {
            return fail(sd::cat("unexpected argument \"", arg, "\""));
        }
    }
    // These combination rules need the complete set of options, which is why they wait until the
    // loop has finished.
    if (o.replay && (o.script || o.screenshot || o.scene))
        return fail("--replay plays the file on its own; it goes with no --script, --scene or --screenshot");
    if (o.track && (o.replay || o.scene))
        return fail("--track plays the track in the stunt scene; it goes with no --replay or --scene");
    // Set after the check above, which must see only a scene the user typed; the other way round,
    // every --track would be refused.
    if (o.track) o.scene = "TK_Gameplay";
    // Together with the next check this makes the two options a pair: either one without the other
    // is refused.
    if (o.frames && !o.screenshot) return fail("--frames goes with --screenshot");
    if (o.screenshot && !o.frames) return fail("--screenshot needs --frames N");
    return cl;
}

// The numeric ranges and level names are plain text repeated from the parser's checks, so a change
// to one needs the same change in the other.
std::string usage() {
    return "usage: stuntdrive [--headless] [--script FILE] [--data-dir DIR] [--seed N] [--fps N]\n"
           "                  [--log-level info|warning|error|off] [--scene NAME] [--fresh]\n"
           "                  [--no-analytics] [--screenshot FILE --frames N] [--replay FILE]\n"
           "                  [--track FILE]\n"
           "       stuntdrive --help | --version\n"
           "\n"
           "  --headless        run without a window (also the default when there is no display)\n"
           "  --script FILE     run a scenario script; exit status 0 only if every expect held\n"
           "  --data-dir DIR    folder for the saved game and the log (default $STUNTDRIVE_DATA,\n"
           "                    else $XDG_DATA_HOME/stuntdrive, else ~/.local/share/stuntdrive)\n"
           "  --seed N          seed of the game's random numbers (default 0)\n"
           "  --fps N           frames per second of simulated time, 1 to 1000 (default 60)\n"
           "  --log-level L     lowest level shown on stderr (default warning)\n"
           "  --scene NAME      start in that scene instead of the first of the build list\n"
           "  --fresh           start with an empty saved game\n"
           "  --no-analytics    record no analytics events\n"
           "  --screenshot FILE save frame N (--frames N) as an image and quit (window only)\n"
           "  --replay FILE     play a recorded run back (in the window where there is one) and\n"
           "                    check it ends the same\n"
           "  --track FILE      play a track file (made in the track editor, or shared)\n"
           "  --publish-track FILE  have the test pilot drive the track file and write it back\n"
           "                    published with its author time, or as a draft (status 0 or 1)\n";
}

std::string versionText() { return "stuntdrive " SD_VERSION; }

}  // namespace app
