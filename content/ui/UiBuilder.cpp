#include "content/ui/UiBuilder.h"

namespace content::ui {

sd::GameObject& canvas(sd::Scene& s, const std::string& name) {
    sd::GameObject& c = s.create(name);
    c.layer = 5;  // "UI"
    c.addComponent<sd::Canvas>();
    c.addComponent<sd::RectTransform>().stretch();
    return c;
}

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

sd::Button& button(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                   const std::string& caption, sd::Component* target, const std::string& op) {
    sd::GameObject& g = box(s, parent, name, pos, size);
    auto& img = g.addComponent<sd::Image>();
    img.color = sd::Color(0.12f, 0.45f, 0.9f, 0.95f);
    auto& b = g.addComponent<sd::Button>();
    b.targetGraphic = sd::Ref<sd::Graphic>(&img);
    if (target) b.onClick.add(*target, op);
    label(s, g, "Text", {0, 0}, size, caption, static_cast<int>(size.y * 0.45f));
    return b;
}

}  // namespace content::ui
