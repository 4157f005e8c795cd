#pragma once
// Front-end parts of the TK gameplay scene: the on-screen controls of the three control
// schemes and the pause panel with its settings.
namespace sd {
class Scene;
class GameObject;
class Component;
}  // namespace sd

namespace content::front {

// The steering wheel and the tilt bar under BUTTONS (the driving controls' panel), and what
// shows which: the steering pair "SteerLeft"/"SteerRight" with touch buttons, the wheel or the
// tilt bar with theirs; a label naming the scheme in play and the switch of the mouse's
// automatic gas. Call it once the steering pair is built.
void addDrivingControls(sd::Scene& s, sd::GameObject& buttons);

// Fills the pause panel: its title, the settings rows on a `graphics_chnager`, and resume,
// restart and menu buttons calling those operations of CONTROLLER.
void fillPauseMenu(sd::Scene& s, sd::GameObject& pauseMenu, sd::Component& controller);

}  // namespace content::front
