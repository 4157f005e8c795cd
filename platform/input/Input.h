#pragma once
// Keys, mouse and touches as the game's components read them each frame.
//
// The window (or a script, or a test) feeds raw events at any time; they are applied in the
// input phase of the next frame, so everything a frame's callbacks read stays the same during
// the frame. An edge (key or button down or up, a touch beginning or ending) is seen by the
// frame in which it is applied and by no other. A press and a release of the same key in one
// batch are spread over two frames, so a quick tap shows both its edges and the held state in
// between.
//
// Positions are pixels from the bottom-left corner, y up. The first touch also moves the mouse
// and holds mouse button 0 (simulateMouseWithTouches), as on a phone.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace sd {

// Keys by the names the game uses ("Escape" is the system back key on a phone).
enum class Key : uint8_t {
    None,
    Escape,
    Space,
    Return,
    Tab,
    Backspace,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};
// The key of a name, compared without regard to case ("escape", "Escape"); none if unknown.
std::optional<Key> keyByName(std::string_view name);
std::string_view keyName(Key k);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
std::span<const std::string_view> enumNames(TouchPhase);

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;   // movement since the previous frame
    float deltaTime = 0;  // unscaled time since the touch last moved
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// A press or release of the primary pointer of a finger or the mouse in this frame, for
// the UISystem. Touches use their finger id, the mouse uses kMousePointer.
struct PointerEvent {
    int pointerId = 0;
    bool down = false;
    Vec2 position;
    bool canceled = false;  // a release the system took over: no click
};

class Input : public System {
  public:
    static constexpr int kMousePointer = -1;
    static constexpr int kMouseButtons = 3;

    explicit Input(Engine& engine);

    // ---- Reading (the frame's state) ------------------------------------------------
    bool getKey(Key k) const;
    bool getKeyDown(Key k) const;
    bool getKeyUp(Key k) const;
    // By name; an unknown name logs a warning (once per name) and reads false.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePos_; }
    // Wheel notches this frame (positive away from the player).
    float mouseScrollDelta() const { return scrollFrame_; }

    // "Mouse X", "Mouse Y": pointer movement this frame × mouseSensitivity; "Mouse
    // ScrollWheel": notches × 0.1; "Horizontal", "Vertical": arrows or WASD, easing towards
    // -1, 0 or 1 at 3 per second (snapping to 0 on reversal). Unknown axes log and read 0.
    float getAxis(std::string_view name) const;
    // The same without easing ("Horizontal" and "Vertical" read -1, 0 or 1).
    float getAxisRaw(std::string_view name) const;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    std::span<const Touch> touches() const { return touches_; }
    // Touch I of this frame; out of range gives a canceled touch and a warning.
    Touch getTouch(int i) const;

    // The frame's pointer presses and releases (read by the UISystem).
    std::span<const PointerEvent> pointerEvents() const { return pointerEvents_; }

    float mouseSensitivity = 0.1f;
    bool simulateMouseWithTouches = true;

    // ---- Feeding (window, runner, tests) --------------------------------------------
    // False (and a warning) for an unknown key name.
    bool pressKey(std::string_view name);
    bool releaseKey(std::string_view name);
    // Down, then up in the following frame.
    bool tapKey(std::string_view name);
    void pressKey(Key k);
    void releaseKey(Key k);

    void moveMouse(Vec2 pos);
    void pressMouseButton(int button);
    void releaseMouseButton(int button);
    void scroll(float notches);

    void beginTouch(int fingerId, Vec2 pos);
    void moveTouch(int fingerId, Vec2 pos);
    void endTouch(int fingerId, Vec2 pos);
    void cancelTouch(int fingerId);

    // Drops every held key, button and touch (focus lost) with their release edges.
    void releaseAll();

    void inputPhase() override;

  private:
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        Scroll,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel
    };
    struct Raw {
        Kind kind;
        int code = 0;  // key, button or finger
        Vec2 pos;
        float amount = 0;
    };
    bool warnUnknown(std::string_view what, std::string_view name) const;
    float axisRaw(std::string_view name, bool& known) const;
    void applyEvents();
    bool applyTouch(const Raw& r);  // false when it must wait for the next frame
    void mouseButtonEdge(int button, bool down, bool fromTouch);

    Engine& engine_;
    std::vector<Raw> queue_;

    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vec2 mousePos_, mouseDelta_;
    float scrollFrame_ = 0;
    float horizontal_ = 0, vertical_ = 0;
    std::vector<Touch> touches_;
    std::optional<int> mouseFinger_;  // the touch that acts as the mouse
    std::vector<PointerEvent> pointerEvents_;
    mutable std::vector<std::string> warned_;
};

}  // namespace sd
