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
//                      turns the wheel, in the joystick mode it moves the stick, in the tilt
//                      mode the pointer's distance from the middle tilts the phone
//   gamepad            left stick steers (and tilts), triggers or stick up/down drive,
//                      A boost, B back, X handbrake, Start pause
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

class Controls {
  public:
    static constexpr std::array<std::string_view, 2> kPauseOperations{"gamePause", "Pause"};
    static constexpr std::array<std::string_view, 3> kResumeOperations{"resume", "ResumeGame",
                                                                       "Resume"};
    // Pointer ids of the keyboard's and the gamepad's presses on the interface.
    static constexpr int kBoostPointer = -20;
    static constexpr int kKeyTapPointer = -21;

    enum class PadButton { A, B, X, Y, Start, Back };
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

  private:
    void setBoost(bool held, int source);
    void pause();
    Vec2 screen() const;

    Engine& engine_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    // Boost held by the keyboard (bit 0) and the gamepad (bit 1).
    int boostSources_ = 0;
    bool boostDown_ = false;
    Vec2 mouse_;
    bool mouseInside_ = false;
    std::optional<Vec2> dragStart_;  // a drag that steers (started off the buttons)
    Vec2 dragNow_;
    float padX_ = 0, padY_ = 0, padLT_ = 0, padRT_ = 0;
    bool padHandbrake_ = false;
};

}  // namespace sd
