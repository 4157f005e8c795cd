#pragma once
// The user-interface service: the screen size, the hit test, and pointer handling.
//
// Pointer events come from two places and take one path: the Input service's presses and
// releases of the frame (mouse and touches, fed by the window or a script), and the calls
// below (the scenario runner, tests). Both are handled in the input phase of the frame, so a
// button's listeners run before the frame's updates; processPending() handles queued calls
// at once (the runner between frames).
//
// Screen coordinates are pixels from the bottom-left corner, y up.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Rect.h"

namespace sd {

class Button;
class Canvas;
class Graphic;
class Slider;
class Toggle;

class UISystem : public System {
  public:
    explicit UISystem(Engine& engine);

    Vec2 screenSize() const { return screenSize_; }
    // Sides below 1 pixel are raised to 1.
    void setScreenSize(Vec2 size);

    // What a finger at P would hit: the topmost raycast target among the active, enabled
    // graphics under canvases (later canvases by sorting order, then later in hierarchy order,
    // children above their parents), and the first object from it upwards, itself first, that
    // has a Selectable or a PointerHandler (empty when none has).
    struct Hit {
        Ref<Graphic> graphic;
        Ref<GameObject> handler;
    };
    std::optional<Hit> hitTest(Vec2 p) const;
    // Every graphic that is drawn, bottom first (what the window draws, in order).
    std::vector<Graphic*> drawOrder() const;

    // A click as a tap on the button would give: only an active, enabled, interactable button
    // clicks; its onClick runs once and the call returns true. Otherwise nothing runs.
    bool click(Button& button);
    // The runner's toggle and slider commands: as if the player set them (listeners told on
    // a change). False when the element is not interactable, enabled and active.
    bool setToggle(Toggle& toggle, bool on);
    bool setSlider(Slider& slider, float value);

    // Queued pointer events, handled in the next input phase (or by processPending).
    void pointerDown(Vec2 p, int pointerId = 0);
    void pointerUp(Vec2 p, int pointerId = 0);
    void tap(Vec2 p, int pointerId = 0);
    void processPending();

    // The object pointer ID went down on, while it is held.
    GameObject* pressedObject(int pointerId = 0) const;

    // Told of each pointer event queued between frames (by a front end: the window's key and pad
    // shortcuts) as the frame's input phase handles it; a replay recording keeps them. One
    // observer at a time; none to stop.
    using QueuedObserver = std::function<void(int pointerId, bool down, Vec2 pos)>;
    void observeQueued(QueuedObserver observer) { observer_ = std::move(observer); }

    void inputPhase() override;

  private:
    struct Event {
        int pointer;
        bool down;
        Vec2 pos;
        bool canceled;
        bool betweenFrames = false;  // queued by a front end, not by the game in a frame
    };
    void handle(const Event& e);
    QueuedObserver observer_;
    bool inInputPhase_ = false;
    Engine& engine_;
    Vec2 screenSize_{1920, 1080};
    std::vector<Event> queue_;
    std::map<int, Ref<GameObject>> pressed_;
};

}  // namespace sd
