#pragma once
// Small helpers that lay out screens in code the way a designer lays them out in an editor:
// panels, labels and buttons on a 1920x1080 reference canvas, buttons wired to operations
// by name.
#include <string>

#include "platform/car/TouchControl.h"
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

// A button with a caption as its child "Text", clicking TARGET's operation OP. The caption's
// size fits the button (height and width both).
sd::Button& button(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                   const std::string& caption, sd::Component* target, const std::string& op,
                   sd::Color color = sd::Color(0.12f, 0.45f, 0.9f, 0.95f));

// Makes B its screen's way back: the back key (Esc) clicks it while it is the topmost such
// button on screen. Returns B.
sd::Button& goesBack(sd::Button& b);

// An on-screen driving button held with the mouse or a finger (steer left or right, brake,
// handbrake), in the theme's button look: red for the brake, dark glass for the others.
sd::GameObject& touchControl(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos,
                             sd::Vec2 size, const std::string& caption, sd::TouchKind kind);

// The car's speed in km/h on a dark card centred at POS: the number (tagged "speed", written
// by its SpeedDisplay) over its unit.
sd::GameObject& speedReadout(sd::Scene& s, sd::GameObject& parent, sd::Vec2 pos);

// ---- The theme -------------------------------------------------------------------------
// The window draws images by their sprite name: rounded cards and buttons, round-ended bars,
// discs and icons; an image without one is a plain rectangle (full-screen dims).
inline constexpr const char* kCardSprite = "ui/panel";
inline constexpr const char* kButtonSprite = "ui/button";
inline constexpr const char* kBarSprite = "ui/bar";
inline constexpr const char* kRoundSprite = "ui/round";
enum class Icon { Star, Coin, Gem, Lock };
const char* iconSprite(Icon icon);

// The font sizes of the game, on the reference canvas: one family at a few sizes.
inline constexpr int kSmallText = 34;
inline constexpr int kBodyText = 46;
inline constexpr int kLargeText = 64;
inline constexpr int kTitleText = 88;

// The colours of the theme.
inline constexpr sd::Color kCardColor{0.07f, 0.11f, 0.22f, 0.96f};
inline constexpr sd::Color kDimColor{0, 0, 0, 0.6f};
inline constexpr sd::Color kPrimary{0.12f, 0.45f, 0.9f, 0.95f};
inline constexpr sd::Color kGo{0.13f, 0.62f, 0.28f, 0.95f};
inline constexpr sd::Color kQuiet{0.25f, 0.3f, 0.42f, 0.95f};
inline constexpr sd::Color kWarn{0.95f, 0.55f, 0.1f, 0.95f};
inline constexpr sd::Color kGold{1.0f, 0.8f, 0.15f, 1};
inline constexpr sd::Color kCaption{1, 1, 1, 0.72f};

// Gives IMAGE the card look in COLOR (for images made by hand).
void themed(sd::Image& image, sd::Color color);

// A rounded card (a dialogue's box) of SIZE at POS.
sd::Image& card(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                sd::Color color = kCardColor);

// An icon image of SIZE at POS, in the icon's own colour unless COLOR is given.
sd::Image& icon(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, float size, Icon kind,
                sd::Color color = sd::Color::clear());

// A count label NAME after its icon ICONNAME, the two kept centred as one group at POS however
// many digits the count shows (IconCount). LABELSIZE is the count's rectangle.
sd::Text& iconCount(sd::Scene& s, sd::GameObject& parent, const std::string& name, const std::string& iconName,
                    sd::Vec2 pos, float iconSize, Icon kind, sd::Vec2 labelSize, int fontSize);

}  // namespace content::ui
