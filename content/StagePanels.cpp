/*
 * Lays out ready-made groups of interface pieces on top of the basic UI builders. Buttons are tied
 * to a scene's controller by an operation name, while the touch controls carry a kind and need no
 * controller.
 */
#include "content/StagePanels.h"

#include "content/Stage.h"

namespace content {

void panelButtons(sd::Scene& s, GameObject& parent, sd::Component& controller, Vec2 first,
                  Vec2 step, Vec2 size, std::initializer_list<PanelButton> buttons) {
    // The position moves on after each button, so the list's order is the order on screen. From
    // (0, 100) with a step of (0, -120), three buttons land at y = 100, -20 and -140.
    Vec2 pos = first;
    for (const PanelButton& b : buttons) {
        auto& button =
            ui::button(s, parent, b.name, pos, size, b.caption, &controller, b.op, b.color);
        if (b.back) ui::goesBack(button);
        pos = pos + step;
    }
}

sd::Button& pauseButton(sd::Scene& s, GameObject& hud, Vec2 pos, Vec2 size,
                        sd::Component& controller, const std::string& op, Color color) {
    return ui::goesBack(ui::button(s, hud, "Pause", pos, size, "II", &controller, op, color));
}

void steeringPair(sd::Scene& s, GameObject& parent, Vec2 left, Vec2 right, float size) {
    ui::touchControl(s, parent, "SteerLeft", left, {size, size}, "◀", sd::TouchKind::Left);
    ui::touchControl(s, parent, "SteerRight", right, {size, size}, "▶", sd::TouchKind::Right);
}

// Gas and brake have fixed places in one column at x = 820; the caller chooses where the steering
// goes. The pedal is returned because the boost button has to be wired to it.
GameObject& touchPedals(sd::Scene& s, GameObject& parent, Vec2 left, Vec2 right, float steerSize) {
    GameObject& gas = gasPedal(s, parent, {820, -330}, {180, 240});
    steeringPair(s, parent, left, right, steerSize);
    ui::touchControl(s, parent, "Brake", {820, -90}, {180, 150}, "BRAKE", sd::TouchKind::Brake);
    return gas;
}

GameObject& stuntIntro(sd::Scene& s, GameObject& canvas) {
    GameObject& intro = ui::panel(s, canvas, "StuntIntro", Color::clear(), false);
    ui::label(s, intro, "GetReady", {0, 300}, {900, 140}, "Get ready!", 90);
    return intro;
}

GameObject& banner(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                   const std::string& text, Color tint, int font, bool rounded) {
    GameObject& b = ui::box(s, parent, name, pos, size);
    auto& face = b.addComponent<sd::Image>();
    // A rounded banner leaves its whole look to the theme helper, while a plain one sets just the
    // colour on the image.
    if (rounded)
        ui::themed(face, tint);
    else
        face.color = tint;
    ui::label(s, b, "Text", {0, 0}, size, text, font);
    return b;
}

}  // namespace content
