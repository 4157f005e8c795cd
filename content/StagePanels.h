#pragma once
// The interface pieces the driving scenes share: the rows and columns of buttons that end their
// result and pause panels, the HUD's pause button, the touch steering pair and pedals, the
// "Get ready!" overlay of a stunt level's intro and the banners that announce a run's turns.
// Each scene keeps its own layout, names and operations; these say once how the pieces are
// put together.
#include <initializer_list>
#include <string>

#include "content/Names.h"
#include "content/ui/UiBuilder.h"

namespace content {

// One button of a panel's row or column: its object's NAME, its CAPTION, the operation OP of
// the panel's controller it clicks and its COLOR; BACK makes it the panel's way back (the back
// key clicks it).
struct PanelButton {
    std::string name;
    std::string caption;
    std::string op;
    Color color = ui::kPrimary;
    bool back = false;
};

// BUTTONS under PARENT, each of SIZE and clicking CONTROLLER: the first at FIRST, each next one
// STEP from the one before (a row, or a column).
void panelButtons(sd::Scene& s, GameObject& parent, sd::Component& controller, Vec2 first,
                  Vec2 step, Vec2 size, std::initializer_list<PanelButton> buttons);

// The HUD's "Pause" button ("II") under HUD, clicking CONTROLLER's OP; the back key while
// driving clicks it.
sd::Button& pauseButton(sd::Scene& s, GameObject& hud, Vec2 pos, Vec2 size,
                        sd::Component& controller, const std::string& op,
                        Color color = ui::kPrimary);

// The on-screen steering pair "SteerLeft" and "SteerRight" under PARENT, square buttons of SIZE.
void steeringPair(sd::Scene& s, GameObject& parent, Vec2 left, Vec2 right, float size);

// The touch driving pad under PARENT: the gas pedal at the right, the steering pair at LEFT and
// RIGHT (buttons of STEERSIZE) and the brake over the gas. Returns the gas pedal.
GameObject& touchPedals(sd::Scene& s, GameObject& parent, Vec2 left, Vec2 right, float steerSize);

// The "StuntIntro" overlay under CANVAS, hidden: "Get ready!" over a stunt level's fly-over.
GameObject& stuntIntro(sd::Scene& s, GameObject& canvas);

// A banner NAME of SIZE at POS: TEXT filling a box tinted TINT, a rounded card when ROUNDED.
GameObject& banner(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                   const std::string& text, Color tint, int font = 64, bool rounded = false);

}  // namespace content
