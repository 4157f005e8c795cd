#pragma once
// Small helpers that lay out screens in code the way a designer lays them out in an editor:
// panels, labels and buttons on a 1920x1080 reference canvas, buttons wired to operations
// by name.
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::ui {

// The root canvas of a screen.
sd::GameObject& canvas(sd::Scene& s, const std::string& name = "Canvas");

// A full-screen panel (optionally tinted); starts active unless told otherwise.
sd::GameObject& panel(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Color tint,
                      bool active = true);

// An element of SIZE at POS from its parent's centre (pixels on the reference canvas).
sd::GameObject& box(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size);

sd::Text& label(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                const std::string& text, int fontSize = 48, sd::Color color = sd::Color::white());

sd::Image& image(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                 sd::Color color);

// A button with a caption as its child "Text", clicking TARGET's operation OP.
sd::Button& button(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                   const std::string& caption, sd::Component* target, const std::string& op);

}  // namespace content::ui
