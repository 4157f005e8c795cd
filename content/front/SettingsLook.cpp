/*
 * Lays out rows of options and connects each one to a SettingsScreen in both directions: a click
 * calls an operation of the screen by name, and the screen receives references to the option's two
 * looks so that it can swap them. Nothing here reads the current settings, so each option starts
 * out looking unselected until the screen updates it.
 */
#include "content/front/SettingsLook.h"

#include <string>

#include "settings/ControlSchemeView.h"

namespace content::front {

using sd::Color;
using sd::GameObject;
using sd::Vec2;

namespace {

// Equal to the row height, so rows touch without overlapping; choices 96 high leave 14 between one
// row and the next.
constexpr float kRowGap = 110;
constexpr Vec2 kChoice{250, 96};

void choice(sd::Scene& s, GameObject& row, const std::string& name, float x, const std::string& caption,
            SettingsScreen& screen, const std::string& op, sd::Value arg, SettingsScreen::Looks& looks) {
    GameObject& g = ui::box(s, row, name, {x, 0}, kChoice);
    auto& hit = g.addComponent<sd::Image>();
    // Fully transparent, but it gives the button a graphic that stays active whichever look is
    // showing.
    hit.color = Color(0, 0, 0, 0);
    auto& b = g.addComponent<sd::Button>();
    b.targetGraphic = sd::Ref<sd::Graphic>(&hit);
    // An empty value means the operation takes no argument. Zero is not empty: "Low" and "Off"
    // pass 0 and take the other branch.
    if (std::holds_alternative<std::monostate>(arg))
        b.onClick.add(screen, op);
    else
        b.onClick.add(screen, op, std::move(arg));
    GameObject& on = ui::box(s, g, "Selected", {0, 0}, kChoice);
    auto& onLook = on.addComponent<sd::Image>();
    onLook.color = kAccent;
    onLook.sprite = ui::kButtonSprite;
    ui::label(s, on, "Text", {0, 0}, kChoice, caption, 42);
    on.setActive(false);
    GameObject& off = ui::box(s, g, "Unselected", {0, 0}, kChoice);
    auto& offLook = off.addComponent<sd::Image>();
    offLook.color = kQuiet;
    offLook.sprite = ui::kButtonSprite;
    ui::label(s, off, "Text", {0, 0}, kChoice, caption, 42, kSubtle);
    // The order is selected, then unselected; swapping them would invert the display.
    looks = {sd::Ref<GameObject>(&on), sd::Ref<GameObject>(&off)};
}

GameObject& row(sd::Scene& s, GameObject& parent, const std::string& name, float y, const std::string& title) {
    GameObject& r = ui::box(s, parent, name, {0, y}, {1100, 110});
    sd::Text& t = ui::label(s, r, "Title", {-390, 0}, {300, 100}, title, 46);
    t.alignment = sd::TextAnchor::MiddleLeft;
    return r;
}

}  // namespace

void settingsRows(sd::Scene& s, GameObject& parent, SettingsScreen& screen, float topY) {
    GameObject& graphics = row(s, parent, "Graphics", topY, "Graphics");
    // Columns at -70, 200 and 470 are 270 apart, leaving 20 between choices 250 wide.
    choice(s, graphics, "Low", -70, "Low", screen, "updateGraphics", 0, screen.lowGraphic);
    choice(s, graphics, "Medium", 200, "Medium", screen, "updateGraphics", 1, screen.mediumGraphic);
    choice(s, graphics, "High", 470, "High", screen, "updateGraphics", 2, screen.highGraphic);
    // Each row drops one more gap: with topY at 200 the rows sit at 200, 90, -20 and -130.
    GameObject& controls = row(s, parent, "Controls", topY - kRowGap, "Controls");
    using sd::car::MobileControl;
    // Captions come from the control scheme's own naming, so they follow any change made there.
    const auto name = [](MobileControl m) { return std::string(ControlSchemeView::schemeName(m)); };
    choice(s, controls, "Buttons", -70, name(MobileControl::TouchButtons), screen, "arrow_controller", {}, screen.arrows);
    choice(s, controls, "Wheel", 200, name(MobileControl::SteeringWheel), screen, "stering_controller", {}, screen.steering);
    choice(s, controls, "Tilt", 470, name(MobileControl::Tilt), screen, "tilt_controller", {}, screen.tilt);
    GameObject& sound = row(s, parent, "Sound", topY - 2 * kRowGap, "Sound");
    choice(s, sound, "On", -70, "On", screen, "soundmanage", 1, screen.soundon);
    choice(s, sound, "Off", 200, "Off", screen, "soundmanage", 0, screen.soundoff);
    GameObject& ghost = row(s, parent, "GhostCar", topY - 3 * kRowGap, "Ghost car");
    choice(s, ghost, "On", -70, "On", screen, "ghostcar", 1, screen.ghoston);
    choice(s, ghost, "Off", 200, "Off", screen, "ghostcar", 0, screen.ghostoff);
}

}  // namespace content::front
