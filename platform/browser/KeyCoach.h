#pragma once
// For the page's tests: which keys a person would hold now to drive the current car along
// the route the level declares. It watches the car every frame with the playtests' model of
// a person at the keys (sd::HumanPilot) but presses nothing itself: the test reads the keys
// (sd_hook_keys, TestHook.h) and presses them as real key events, so the run goes through the
// page's keyboard like a player's. Made only when a test first asks.
#include <optional>
#include <vector>

#include "platform/car/HumanPilot.h"
#include "platform/core/Engine.h"

namespace sd::browser {

class KeyCoach : public System {
  public:
    explicit KeyCoach(Engine& engine) : engine_(engine) {}
    void inputPhase() override;
    // What to hold now; all up while there is no car or route to drive.
    const PilotKeys& keys() const { return keys_; }

  private:
    struct Record : PilotInput {
        PilotKeys* out;
        explicit Record(PilotKeys* k) : out(k) {}
        void press(const PilotKeys& k) override { *out = k; }
    };
    Engine& engine_;
    PilotKeys keys_;
    Record record_{&keys_};
    std::optional<HumanPilot> pilot_;
    Ref<GameObject> car_;
    Vec3 lastPosition_;
};

// The route's points with the speeds and boosts their names ask for ("WP 3 v90 nos").
std::vector<PilotWaypoint> routeWaypoints(const GameObject& route);

}  // namespace sd::browser
