#include "app/DemoTour.h"

#include <iomanip>
#include <ostream>
#include <set>
#include <string>

#include "content/Content.h"
#include "content/tk/StuntPilot.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace app {

namespace {

constexpr double kSecondsPerStop = 5.0;  // how long the tour watches each scene
constexpr double kIntroSeconds = 6.0;    // a level's intro before the car is released
constexpr float kDriveTimeout = 45.0f;   // game seconds the autopilot may drive
constexpr const char* kGameplayScene = "TK_Gameplay";

class Tour {
  public:
    Tour(sd::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

    // Runs SECONDS of game frames, reporting every scene change as it happens.
    void watch(double seconds) {
        long frames = static_cast<long>(seconds * engine_.fps() + 0.5);
        for (long i = 0; i < frames && !quitting(); ++i) {
            engine_.frame();
            noteScene();
        }
    }

    // Reports the active scene when it differs from the last one reported.
    void noteScene() {
        const std::string& name = engine_.activeSceneName();
        if (name == current_) return;
        current_ = name;
        visited_.insert(name);
        stamp() << "scene " << name << ": " << contents() << "\n";
    }

    // The game asked to close (a quit button, the back key on the main menu).
    bool quitting() const {
        const sd::Device* device = engine_.findService<sd::Device>();
        return device && device->quitRequested();
    }

    // Where a scene has a car and a route, waits out the intro and lets the autopilot drive it.
    void driveIfPossible() {
        if (!sd::CarController::current() || !sd::WaypointRoute::declaredRoute(engine_)) return;
        watch(kIntroSeconds);
        sd::CarController* car = sd::CarController::current();
        if (!car) return;
        stamp() << "autopilot drives " << car->gameObject().name << "\n";
        content::StuntRunOptions options;
        options.timeout = kDriveTimeout;
        const content::StuntRunResult r = content::driveDeclaredRoute(engine_, options);
        noteScene();
        stamp() << (r.completed || r.routeDone || r.leftPlay ? "route done"
                    : r.failed                               ? "run failed"
                                                             : "autopilot stopped")
                << " after " << std::setprecision(1) << r.seconds << " s of game time"
                << std::setprecision(2) << "\n";
        if (sd::CarController* after = sd::CarController::current()) {
            const sd::GameObject& g = after->gameObject();
            sd::Vec3 p = g.transform().position();
            stamp() << g.name << (g.activeInHierarchy() ? " at (" : " (now inactive) at (")
                    << std::setprecision(1) << p.x << ", " << p.y << ", " << p.z << "), "
                    << after->speedKmh() << " km/h, time scale " << engine_.time().timeScale
                    << std::setprecision(2) << "\n";
        }
        watch(kSecondsPerStop);
        reportResult();
    }

    // Presses a button the way a player's tap would; false when there is none to press.
    bool press(const std::string& path) {
        sd::GameObject* g = engine_.find(path);
        sd::Button* b = g ? g->getComponent<sd::Button>() : nullptr;
        if (!b || !engine_.service<sd::UISystem>().click(*b)) return false;
        stamp() << "press " << path << "\n";
        watch(0.5);
        return true;
    }

    // The result panel of a stunt level, as the player sees it.
    void reportResult() {
        sd::GameObject* panel = engine_.find("Canvas/LevelComplete");
        if (panel) {
            int stars = 0;
            for (int i = 1; i <= 3; ++i)
                if (sd::GameObject* s = panel->findChild(sd::cat("Star ", i)); s && s->activeSelf()) ++stars;
            stamp() << "level complete: " << stars << (stars == 1 ? " star" : " stars") << ", "
                    << label(*panel, "CoinsCollected") << " coins picked up, reward "
                    << label(*panel, "Reward") << ", wallet " << engine_.prefs().getInt("coins") << " coins\n";
            if (press("Canvas/LevelComplete/Next")) stamp() << "next: stunt level " << engine_.prefs().getInt("stuntLevels") + 1 << "\n";
        } else if (engine_.find("Canvas/LevelFailed")) {
            stamp() << "level failed\n";
        }
    }

    bool visited(const std::string& name) const { return visited_.count(name) > 0; }

    std::ostream& stamp() {
        return out_ << "[" << std::fixed << std::setprecision(2) << std::setw(6)
                    << engine_.time().unscaledTime << " s] ";
    }

  private:
    static std::string label(sd::GameObject& panel, const char* child) {
        sd::GameObject* g = panel.findChild(child);
        sd::Text* t = g ? g->getComponent<sd::Text>() : nullptr;
        return t ? t->text : "?";
    }

    std::string contents() const {
        sd::Scene* s = engine_.activeScene();
        if (!s || s->roots().empty()) return "empty";
        std::string names;
        size_t shown = 0;
        for (auto& r : s->roots()) {
            if (++shown > 6) {
                names += ", ...";
                break;
            }
            names += (names.empty() ? "" : ", ") + r->name;
        }
        return sd::cat(s->roots().size(), s->roots().size() == 1 ? " object (" : " objects (",
                       names, ")");
    }

    sd::Engine& engine_;
    std::ostream& out_;
    std::string current_;
    std::set<std::string> visited_;
};

}  // namespace

int runDemoTour(sd::Engine& engine, std::ostream& out,
                const std::optional<std::string>& startScene) {
    if (engine.sceneCount() == 0) {
        out << "the game has no scenes\n";
        return 1;
    }
    out << "stuntdrive demo tour: " << engine.sceneCount() << " scenes, " << engine.fps()
        << " frames per second\n";
    Tour tour(engine, out);

    // Boot as a device does: the first scene of the build list, then let the game run.
    if (startScene)
        engine.loadScene(*startScene);
    else
        engine.loadScene(0);
    tour.noteScene();
    tour.watch(kSecondsPerStop);
    // From the main menu to stunt level 1 as a player would: play, on from the car screen, the
    // stunt mode, level 1; then the interstitial and the loader take a few seconds.
    if (engine.find("Canvas/PrivacyPolicy"))
        tour.stamp() << "the privacy panel asks for consent; the tour does not agree for the player\n";
    else if (tour.press("Canvas/Game/Play") && tour.press("Canvas/Next") &&
             tour.press("Canvas/ModeSelection/Modes/Stunt") && tour.press("Canvas/LevelPanel/Levels/1"))
        tour.watch(kSecondsPerStop);
    tour.driveIfPossible();

    // Then every scene the game did not reach on its own, in build-list order.
    for (int i = 0; i < engine.sceneCount(); ++i) {
        std::string name = engine.sceneName(i);
        if (tour.visited(name)) continue;
        if (tour.quitting()) {
            tour.stamp() << "the game quit\n";
            return 0;
        }
        if (name == kGameplayScene) {
            // What picking stunt level 1 on the level selection stores.
            engine.prefs().setInt("modes", 1);
            engine.prefs().setInt("stuntLevels", 0);
            tour.stamp() << "loading " << name << ", stunt level 1\n";
        } else {
            // What the menus would have stored before it (the classic scenes' "Mode").
            content::prepareDirectStart(engine, name);
            tour.stamp() << "loading " << name << "\n";
        }
        engine.loadScene(i);
        tour.noteScene();
        tour.watch(kSecondsPerStop);
        tour.driveIfPossible();
    }
    tour.stamp() << "tour done\n";
    return 0;
}

}  // namespace app
