#pragma once
// What the player's keyboard, mouse and gamepad mean to the game. The window turns its
// events into the calls below; the controls feed the Input service (keys, mouse, the back
// key), the car package's raw controls, and the user interface, where a click is a tap that
// takes the UISystem's one pointer path.
//
//   arrows / WASD      throttle, brake (reverse), steering
//   space              handbrake
//   shift              holds the boost button: pointer down on it while held, up on release
//   Esc                the back key (Input "Escape"); over a skippable full-screen ad it only
//                      skips the ad
//   P                  pause: taps the pause button on screen, or the resume button when the
//                      pause menu shows it; also the Input key "P"
//   mouse              pointer and taps; in the steering-wheel mode a drag off the buttons
//                      turns the wheel (a drag across the wheel's own width is full lock; let
//                      go and it springs back), in the joystick mode it moves the stick, in
//                      the tilt mode the pointer's distance from the middle tilts the phone
//                      (a dead zone in the middle, full lock only near the edges; over an
//                      on-screen button the phone is held level, so GAS, NOS and BRAKE do
//                      not steer). While the mouse drives, the throttle is automatic (the
//                      car package's mouseAutoThrottle): one pointer steers, BRAKE slows.
//   gamepad            left stick steers (and tilts), triggers or stick up/down drive,
//                      A boost, B back, X handbrake, Start pause
//
// The mouse drives once it presses anything but a button or a toggle while a car is on the
// road (in the tilt mode: once it moves), and stops driving when a driving key or the pad is
// used.
//
// The boost button is that of the registered boost control (input/BoostControl.h), else the
// active object named "NosButton". Pause buttons are the active, interactable buttons whose
// click calls one of kPauseOperations (resume: kResumeOperations).
#include <array>
#include <optional>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace sd {

class Button;
struct RawCarControls;

class Controls {
  public:
    static constexpr std::array<std::string_view, 2> kPauseOperations{"gamePause", "Pause"};
    static constexpr std::array<std::string_view, 3> kResumeOperations{"resume", "ResumeGame",
                                                                       "Resume"};
    // Pointer ids of the keyboard's and the gamepad's presses on the interface.
    static constexpr int kBoostPointer = -20;
    static constexpr int kKeyTapPointer = -21;

    enum class PadButton { A, B, X, Y, Start, Back, DpadLeft, DpadRight, DpadUp, DpadDown };
    enum class PadAxis { LeftX, LeftY, TriggerLeft, TriggerRight };

    explicit Controls(Engine& engine) : engine_(engine) {}

    void key(Key k, bool down);
    // Positions are pixels from the bottom-left corner, y up.
    void mouseMove(Vec2 pos);
    void mouseButton(int button, bool down, Vec2 pos);
    void mouseLeft();  // the pointer left the window
    void scroll(float notches);
    void padButton(PadButton b, bool down);
    void padAxis(PadAxis a, float value);  // sticks -1..1 (y up), triggers 0..1
    void padRemoved();
    void focusLost();

    // Before each simulation frame: writes the car's raw controls from what is held.
    void beforeFrame();

    // The boost button and the pause or resume button on display now (null when none).
    GameObject* boostButton() const;
    Button* pauseOrResumeButton() const;
    // True while the mouse is the player's driving device (see above).
    bool mouseDrives() const { return mouseDrives_; }

    // Tilt by the pointer: no steering within kTiltDeadZone of the middle (a share of half
    // the window's width), full lock from kTiltFullLock outwards, in proportion between.
    static constexpr float kTiltDeadZone = 0.08f;
    static constexpr float kTiltFullLock = 0.9f;
    // How fast the released wheel springs back to centre, full lock a second.
    static constexpr float kWheelReturnRate = 6.0f;
    static float tiltFor(float pointerShare);

  private:
    void setBoost(bool held, int source);
    void pause();
    Vec2 screen() const;
    void mobileControls(RawCarControls& c);
    bool carOnRoad() const;
    bool overButton(Vec2 pos) const;

    Engine& engine_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    // Boost held by the keyboard (bit 0) and the gamepad (bit 1).
    int boostSources_ = 0;
    bool boostDown_ = false;
    Vec2 mouse_;
    bool mouseInside_ = false;
    std::optional<Vec2> dragStart_;  // a drag that steers (started off the buttons)
    Vec2 dragNow_;
    float wheel_ = 0;      // the on-screen wheel's turn, -1..1
    float wheelGrab_ = 0;  // its turn when the drag took hold of it
    bool mouseDrives_ = false;
    bool pressOnControl_ = false;  // the mouse button went down on a control and is held
    float padX_ = 0, padY_ = 0, padLT_ = 0, padRT_ = 0;
    // The d-pad drives as the arrow keys do: on/off.
    bool padLeft_ = false, padRight_ = false, padUp_ = false, padDown_ = false;
    bool padHandbrake_ = false;
};

}  // namespace sd
