/*
 * Builds UI objects in code from small helpers stacked on each other. box makes a placed object,
 * label and image each add one component to it, and button, card, icon and the larger groups are
 * put together from those. Created objects go on layer 5, and the builders return references into
 * the scene so that callers can adjust the result.
 */
#include "content/ui/UiBuilder.h"

#include "content/ui/IconCount.h"
#include "frontend/BackButton.h"
#include "platform/car/SpeedDisplay.h"

#include <algorithm>

namespace content::ui {

sd::GameObject& canvas(sd::Scene& s, const std::string& name) {
    sd::GameObject& c = s.create(name);
    c.layer = 5;  // "UI"
    c.addComponent<sd::Canvas>();
    c.addComponent<sd::RectTransform>().stretch();
    return c;
}

// A tint with alpha 0 adds no Image, which leaves a plain container.
sd::GameObject& panel(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Color tint, bool active) {
    sd::GameObject& p = s.create(name, parent);
    p.layer = 5;
    p.addComponent<sd::RectTransform>().stretch();
    if (tint.a > 0) p.addComponent<sd::Image>().color = tint;
    p.setActive(active);
    return p;
}

sd::GameObject& box(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size) {
    sd::GameObject& g = s.create(name, parent);
    g.layer = 5;
    g.addComponent<sd::RectTransform>().place(pos, size);
    return g;
}

sd::Text& label(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                const std::string& text, int fontSize, sd::Color color) {
    sd::GameObject& g = box(s, parent, name, pos, size);
    auto& t = g.addComponent<sd::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = sd::TextAnchor::MiddleCenter;
    // A caption lies over its button, so it must not take the touches meant for what is under it.
    t.raycastTarget = false;
    return t;
}

sd::Image& image(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                 sd::Color color) {
    sd::GameObject& g = box(s, parent, name, pos, size);
    auto& i = g.addComponent<sd::Image>();
    i.color = color;
    return i;
}

// Returns the button it was given, so the call can be wrapped around button().
sd::Button& goesBack(sd::Button& b) {
    b.gameObject().addComponent<BackButton>();
    return b;
}

sd::Button& button(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                   const std::string& caption, sd::Component* target, const std::string& op, sd::Color color) {
    sd::GameObject& g = box(s, parent, name, pos, size);
    auto& img = g.addComponent<sd::Image>();
    img.color = color;
    img.sprite = kButtonSprite;
    auto& b = g.addComponent<sd::Button>();
    b.targetGraphic = sd::Ref<sd::Graphic>(&img);
    // Without a target the button is still built, but a click has no action.
    if (target) b.onClick.add(*target, op);
    // About 0.58 em a character in the game's font; a margin of a quarter height each side.
    const float byWidth = (size.x - size.y * 0.5f) / (0.6f * static_cast<float>(std::max<size_t>(caption.size(), 1)));
    // On a 300 by 80 button the height allows 36 px and the width left is 260: 8 characters would
    // allow 54, so they get 36, while 20 allow 21.7 and get 21. An empty caption counts as one
    // character to avoid dividing by zero. size() counts bytes, so an accented UTF-8 letter weighs
    // more than one.
    const int px = static_cast<int>(std::max(12.0f, std::min(size.y * 0.45f, byWidth)));
    label(s, g, "Text", {0, 0}, size, caption, px);
    return b;
}

sd::GameObject& touchControl(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos,
                             sd::Vec2 size, const std::string& caption, sd::TouchKind kind) {
    // Changes the look only: the brake is red, more opaque and has a smaller caption. Sizes here
    // are fixed, not fitted as in button().
    const bool brake = kind == sd::TouchKind::Brake;
    sd::GameObject& g = box(s, parent, name, pos, size);
    auto& look = g.addComponent<sd::Image>();
    look.color = brake ? sd::Color(0.8f, 0.2f, 0.15f, 0.7f) : sd::Color(0.1f, 0.12f, 0.2f, 0.55f);
    look.sprite = kButtonSprite;
    g.addComponent<sd::TouchControl>().kind = kind;
    label(s, g, "Text", {0, 0}, size, caption, brake ? 40 : 80);
    return g;
}

// Returns the number's object, not the card. Card, number and unit are siblings under parent, so
// moving or hiding the returned object leaves the other two as they are.
sd::GameObject& speedReadout(sd::Scene& s, sd::GameObject& parent, sd::Vec2 pos) {
    card(s, parent, "SpeedPanel", pos, {300, 120}, sd::Color(0, 0, 0, 0.45f)).raycastTarget = false;
    sd::GameObject& speed = label(s, parent, "Speed", {pos.x, pos.y + 15}, {280, 80}, "0", kLargeText).gameObject();
    speed.tag = "speed";
    speed.addComponent<sd::SpeedDisplay>();
    label(s, parent, "SpeedUnit", {pos.x, pos.y - 37}, {280, 40}, "km/h", 30).color = kCaption;
    return speed;
}

// There is no default case, so a compiler with enum warnings on can point out an Icon that has no
// sprite here.
const char* iconSprite(Icon icon) {
    switch (icon) {
        case Icon::Star: return "icon/star";
        case Icon::Coin: return "icon/coin";
        case Icon::Gem: return "icon/gem";
        case Icon::Lock: return "icon/lock";
    }
    return "";
}

void themed(sd::Image& image, sd::Color color) {
    image.color = color;
    image.sprite = kCardSprite;
}

sd::Image& card(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                sd::Color color) {
    sd::Image& i = image(s, parent, name, pos, size, color);
    i.sprite = kCardSprite;
    return i;
}

sd::Image& icon(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, float size, Icon kind,
                sd::Color color) {
    // Indexed by the Icon value, so the entries must keep the enum's order and a new Icon needs
    // one too. A colour with alpha 0 selects the icon's own from here.
    static constexpr sd::Color own[] = {{1.0f, 0.8f, 0.15f, 1}, {1.0f, 0.78f, 0.18f, 1}, {0.35f, 0.85f, 1.0f, 1},
                                        {0.75f, 0.78f, 0.85f, 1}};
    sd::Image& i = image(s, parent, name, pos, {size, size}, color.a > 0 ? color : own[static_cast<int>(kind)]);
    i.sprite = iconSprite(kind);
    i.raycastTarget = false;
    return i;
}

sd::Text& iconCount(sd::Scene& s, sd::GameObject& parent, const std::string& name, const std::string& iconName,
                    sd::Vec2 pos, float iconSize, Icon kind, sd::Vec2 labelSize, int fontSize) {
    sd::Image& i = icon(s, parent, iconName, pos, iconSize, kind);
    sd::Text& count = label(s, parent, name, pos, labelSize, "0", fontSize);
    // label() centres its text, but IconCount sets the icon before the first digit and needs the
    // text to start at the left edge.
    count.alignment = sd::TextAnchor::MiddleLeft;
    auto& group = count.gameObject().addComponent<IconCount>();
    group.icon = sd::Ref<sd::RectTransform>(i.getComponent<sd::RectTransform>());
    // The icon and the label were both placed at pos; the group is centred on its x however wide
    // the count becomes.
    group.centreX = pos.x;
    group.layOut();  // laid out from the first frame
    return count;
}

}  // namespace content::ui
