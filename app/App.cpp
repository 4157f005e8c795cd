#include "app/App.h"

#include <iostream>
#include <vector>

#include "ads/PromoFeed.h"
#include "app/Commands.h"
#include "app/DataFolder.h"
#include "app/FrontEnd.h"
#include "app/Options.h"
#include "app/Replays.h"
#include "app/ScriptFile.h"
#include "content/Content.h"
#include "content/editor/TrackSession.h"
#include "content/tracks/TrackFile.h"
#include "content/tracks/TrackPlay.h"
#include "content/tracks/TrackPublish.h"
#include "settings/QualityChoice.h"
#include "platform/ads/AdSimulation.h"
#include "platform/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/RunArchive.h"

namespace app {

namespace {

// Script runs start at this local moment so that everything the clock feeds (daily rewards,
// time stamps) is the same on every run; `clock set` moves it. Play uses the system clock.
const sd::DateTime kScriptStart = sd::DateTime::local(2026, 1, 1, 12, 0, 0);

// Lines of the log a script's `expect log` can search (the most recent ones).
constexpr std::size_t kScriptLogLines = 100'000;

bool haveDisplay(const EnvLookup& env) {
    auto set = [&](std::string_view name) {
        auto v = env(name);
        return v && !v->empty();
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Closes the log file when the run ends, whatever way it ends.
struct LogFileGuard {
    ~LogFileGuard() { sd::log::setFile({}); }
};

}  // namespace

int runApp(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return runApp(args, std::cout, std::cerr);
}

int runApp(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    CommandLine cl = parseCommandLine(args);
    if (cl.error) {
        err << "stuntdrive: " << *cl.error << "\n\n" << usage();
        return 2;
    }
    const Options& options = cl.options;
    if (options.help) {
        out << usage();
        return 0;
    }
    if (options.version) {
        out << versionText() << "\n";
        return 0;
    }

    // The editor's helper run: the pilot drives the track in engines of this process's own.
    if (options.publishTrack) {
        sd::log::setStderrLevel(options.logLevel);
        std::string message;
        const int status = tracks::publishTrackFile(*options.publishTrack, message);
        (status == 2 ? err : out) << "stuntdrive: " << message << "\n";
        return status;
    }

    EnvLookup env = processEnvironment();
    FrontEndChoice choice = chooseFrontEnd(options, haveDisplay(env), windowFrontEnd() != nullptr);
    if (options.screenshot && choice != FrontEndChoice::Window) {
        err << "stuntdrive: --screenshot needs the window front end"
            << (choice == FrontEndChoice::WindowMissing
                    ? ", which this build does not have yet\n"
                    : "; it does not work headless or without a display\n");
        return 2;
    }

    // A malformed script stops here, before anything is touched.
    std::optional<Script> script;
    if (options.script) {
        std::string text;
        if (auto e = readScriptFile(*options.script, text)) {
            err << "stuntdrive: " << *e << "\n";
            return 2;
        }
        ParseResult parsed = parseScript(text, allCommands(), options.script->string());
        if (parsed.error) {
            err << options.script->string() << ":" << parsed.error->line << ": "
                << parsed.error->reason << "\n";
            return 2;
        }
        script = std::move(parsed.script);
    }

    if (options.replay) script = replayScript(options.replay->string());

    // A track file that is refused stops here too, with its line and reason.
    std::optional<tracks::Track> track;
    if (options.track) {
        tracks::ParseResult r = tracks::readTrackFile(*options.track);
        if (!r.track) {
            err << "stuntdrive: " << r.error << "\n";
            return 2;
        }
        track = std::move(r.track);
    }

    DataFolder data = chooseDataFolder(options.dataDir, env);
    if (!data.error) data.error = makeFolder(data.path);
    if (data.error) {
        err << "stuntdrive: " << *data.error << "\n";
        return 1;
    }

    sd::log::setStderrLevel(options.logLevel);
    sd::log::setFile(data.path / "stuntdrive.log");
    LogFileGuard closeLog;
    // What `expect log` searches: kept for scripts only, and bounded; play keeps none.
    sd::LogCapture capture(script ? kScriptLogLines : 0);

    std::unique_ptr<sd::PreferenceStore> store;
    // A replay brings the saved game it started from and never touches the player's.
    if (options.replay) store = sd::PreferenceStore::inMemory();
    else try {
        store = sd::PreferenceStore::open(data.path / "prefs.db");
    } catch (const sd::StoreInUseError& e) {
        err << "stuntdrive: the saved game " << e.path()
            << " is in use by another running game; close it first\n";
        return 3;
    } catch (const sd::StoreOpenError& e) {
        err << "stuntdrive: cannot open the saved game: " << e.what() << "\n";
        return 1;
    }
    sd::Engine engine;
    engine.setPrefs(std::move(store));
    engine.random().seed(options.seed);
    engine.setFps(options.fps);
    if (script) engine.clock().set(kScriptStart);
    // Events are always kept in memory (scripts look for them); the file only when allowed.
    engine.service<sd::Analytics>().configure(data.path, !options.noAnalytics);
    // Play reads the ad simulation's settings from the data folder; scripts set it themselves.
    if (!script) engine.service<sd::ads::AdSimulation>().configure(data.path);
    // Cross-promotion: the player's promo.ini replaces the built-in feed; script runs fetch
    // nothing, so a playtest never depends on the network.
    auto& promoFeed = engine.service<promo::PromoOverride>();
    if (script)
        promoFeed.entries.emplace();
    else
        promoFeed.entries = promo::readPromoIni(data.path / "promo.ini");
    content::registerScenes(engine);
    // The player's tracks ("My tracks", the editor) live in the data folder.
    engine.service<editor::TrackSession>().folder = data.path / "tracks";
    // Publishing a track runs this program again for the test pilot's drive.
    engine.service<editor::TrackSession>().publisher = "/proc/self/exe";
    // Play keeps the player's runs (the last and best of each stunt level) as replays; a
    // script or a playback records nothing of its own.
    if (!script) engine.service<RunArchive>().configure(data.path / "replays", replayBuild());
    struct KeepLastRun {
        sd::Engine& engine;
        ~KeepLastRun() {
            if (auto* runs = engine.findService<RunArchive>()) runs->close();
        }
    } keepLastRun{engine};

    if (options.scene && engine.buildIndexOf(*options.scene) < 0) {
        std::string names;
        for (int i = 0; i < engine.sceneCount(); ++i)
            names += (i ? ", " : "") + engine.sceneName(i);
        err << "stuntdrive: --scene " << *options.scene << ": no such scene (the game has " << names
            << ")\n";
        return 2;
    }
    // Emptied only once the whole command line has been checked, so a wrong argument loses
    // nothing; and through the open store (which holds the file's lock) rather than by deleting
    // its files, so a store in use by another game is never removed under it.
    if (options.fresh) {
        sd::PreferenceStore& prefs = engine.prefs();
        prefs.deleteAll();
        if (prefs.lastWriteFailed()) {
            err << "stuntdrive: could not empty the saved game " << prefs.path() << "\n";
            return 1;
        }
        // The player's tracks are part of what a fresh start leaves behind.
        const tracks::TrackLibrary shelf = engine.service<editor::TrackSession>().library();
        std::string error;
        for (const tracks::ShelfEntry& e : shelf.list()) shelf.remove(e.file, error);
    }
    settings::applyStoredQuality(engine);  // the player's quality choice, from the first frame
    if (options.scene) content::prepareDirectStart(engine, *options.scene);
    if (track) tracks::choosePlayerTrack(engine, *track);

    Session session{engine, options, capture, script ? &*script : nullptr, out};
    switch (choice) {
        case FrontEndChoice::Window:
            return windowFrontEnd()(session);
        case FrontEndChoice::WindowMissing:
            out << "note: this build has no window front end yet; running the headless demo tour\n";
            return runHeadless(session);
        case FrontEndChoice::Headless:
            break;
    }
    return runHeadless(session);
}

}  // namespace app
