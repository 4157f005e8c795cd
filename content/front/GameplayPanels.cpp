#include "content/front/GameplayPanels.h"

#include <cmath>

#include "content/front/FrontLook.h"
#include "content/front/SettingsLook.h"
#include "play/Show.h"
#include "settings/ControlSchemeView.h"

namespace content::front {

using sd::Color;
using sd::GameObject;
using sd::Vec2;

namespace {

constexpr Color kPad{0.1f, 0.12f, 0.2f, 0.55f};
constexpr Color kPadMark{1, 1, 1, 0.85f};

// The accent dot of SIZE at POS that shows where a control stands (the wheel's knob, the tilt
// bar's marker); clicks pass through it. Its rectangle is what the control's view moves.
sd::RectTransform& pointer(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos,
                           float size) {
    sd::Image& dot = ui::image(s, parent, name, pos, {size, size}, kAccent);
    dot.sprite = ui::kRoundSprite;
    dot.raycastTarget = false;
    return *dot.gameObject().getComponent<sd::RectTransform>();
}

}  // namespace

void addDrivingControls(sd::Scene& s, GameObject& buttons) {
    auto& view = buttons.addComponent<ControlSchemeView>();

    // The steering pair the scene already holds belongs to the touch-buttons scheme.
    for (const char* name : {"SteerLeft", "SteerRight"})
        if (GameObject* b = buttons.findChild(name)) view.touchButtons.emplace_back(b);

    // The wheel: a ring of spokes round a hub; dragging anywhere off the buttons turns it.
    GameObject& wheel = ui::box(s, buttons, "SteeringWheel", {-680, -310}, {320, 320});
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 15.0f * sd::kDeg2Rad;
        ui::image(s, wheel, "Rim " + std::to_string(i + 1), {std::sin(a) * 130, std::cos(a) * 130}, {44, 44}, kPad)
            .sprite = ui::kRoundSprite;
    }
    ui::image(s, wheel, "Hub", {0, 0}, {100, 100}, kPad).sprite = ui::kRoundSprite;
    sd::RectTransform& knob = pointer(s, wheel, "Knob", {0, 130}, 56);
    ui::label(s, wheel, "Hint", {0, 195}, {420, 50}, "Drag to steer", 30, kPadMark);
    view.wheel = sd::Ref<GameObject>(&wheel);
    view.wheelKnob = sd::Ref<sd::RectTransform>(&knob);
    view.wheelRadius = 130;

    // Tilt: on a desktop the mouse's distance from the middle of the window tilts the phone.
    GameObject& tilt = ui::box(s, buttons, "TiltBar", {-420, -470}, {560, 40});
    auto& bar = tilt.addComponent<sd::Image>();
    bar.color = kPad;
    bar.sprite = ui::kBarSprite;
    bar.raycastTarget = false;
    sd::RectTransform& marker = pointer(s, tilt, "Marker", {0, 0}, 44);
    ui::label(s, tilt, "Hint", {0, 60}, {700, 50}, "Tilt: move the mouse left or right", 30, kPadMark);
    view.tiltBar = sd::Ref<GameObject>(&tilt);
    view.tiltMarker = sd::Ref<sd::RectTransform>(&marker);
    view.tiltHalfWidth = 265;

    // Which scheme is in play, named as the settings name it, and the mouse's automatic gas.
    sd::Text& scheme = ui::label(s, buttons, "Scheme", {580, 400}, {460, 50}, "Controls: Buttons", 30, kPadMark);
    scheme.raycastTarget = false;
    view.schemeLabel = sd::Ref<sd::Text>(&scheme);
    sd::Button& autoGas = ui::button(s, buttons, "AutoGas", {580, 335}, {300, 64}, "Auto gas: On", &view, "autoGas", ui::kQuiet);
    view.autoGasLabel = sd::Ref<sd::Text>(tk::labelOf(&autoGas.gameObject()));
}

void fillPauseMenu(sd::Scene& s, GameObject& pauseMenu, sd::Component& controller) {
    GameObject& c = card(s, pauseMenu, "Card", {0, 0}, {1300, 900});
    ui::label(s, c, "Title", {0, 360}, {900, 120}, "Paused", 84);
    auto& screen = c.addComponent<graphics_chnager>();
    settingsRows(s, c, screen, 200);
    button(s, c, "Resume", {380, -320}, {320, 110}, "Resume", &controller, "resume", kAccent);
    button(s, c, "Restart", {0, -320}, {320, 110}, "Restart", &controller, "restart");
    // The back key on the pause panel leaves the level, as its menu button does.
    ui::goesBack(button(s, c, "MainMenu", {-380, -320}, {320, 110}, "Menu", &controller, "mainMenu", kQuiet));
}

}  // namespace content::front
