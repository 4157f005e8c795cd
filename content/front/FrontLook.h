#pragma once
// The look of the front-end screens, on top of the content/ui helpers: one palette, centred
// cards, captioned buttons, wallet labels, the volume slider, the tick box, the loading
// overlays and the persistent click-sound player. Every front-end builder uses these so the
// screens read as one game.
#include <string>

#include "content/front/AdMediator.h"
#include "content/ui/UiBuilder.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace content::front {

// Palette.
inline constexpr sd::Color kBackdrop{0.035f, 0.07f, 0.16f, 1};
inline constexpr sd::Color kCard{0.08f, 0.13f, 0.26f, 0.97f};
inline constexpr sd::Color kCardEdge{0.25f, 0.5f, 0.95f, 1};
inline constexpr sd::Color kDim{0, 0, 0, 0.72f};
inline constexpr sd::Color kAccent{0.98f, 0.55f, 0.1f, 1};
inline constexpr sd::Color kButton{0.12f, 0.45f, 0.9f, 0.95f};
inline constexpr sd::Color kQuiet{0.22f, 0.27f, 0.4f, 0.95f};
inline constexpr sd::Color kDanger{0.75f, 0.18f, 0.15f, 0.95f};
inline constexpr sd::Color kGood{0.15f, 0.62f, 0.3f, 0.95f};
inline constexpr sd::Color kSubtle{0.7f, 0.78f, 0.92f, 1};
inline constexpr sd::Color kCoin{1.0f, 0.8f, 0.15f, 1};
inline constexpr sd::Color kGem{0.35f, 0.9f, 0.95f, 1};

// A centred card of SIZE at POS with a thin coloured edge; children go on the returned object.
sd::GameObject& card(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                     sd::Color fill = kCard);

// A button in COLOR; its caption fits its height.
sd::Button& button(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                   const std::string& caption, sd::Component* target, const std::string& op,
                   sd::Color color = kButton);

// The coins and gems labels in the top-left corner, each on a `CashUpdate`.
void walletBar(sd::Scene& s, sd::GameObject& parent);

// A horizontal slider 0..1 with its fill and handle; value changes call TARGET's OP.
sd::Slider& slider(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size,
                   sd::Component* target, const std::string& op);

// A tick box (a Toggle, off) with CAPTION to its right.
sd::Toggle& tickBox(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::Vec2 pos,
                    const std::string& caption);

// A full-screen loading overlay (inactive) with "Loading..." and a bar: when WITHLOADER, a
// `LoadScene` fills it and writes the percentage; without, the caller loads the next scene at
// once (the window shows the overlay while it is built) and the bar stands full.
sd::GameObject& loadingOverlay(sd::Scene& s, sd::GameObject& parent, const std::string& name, bool withLoader);

// The persistent click-sound player, unless one already lives (it survives scene loads).
void addSoundManager(sd::Scene& s);

// A front-end screen's opening: the ad mediator and the click-sound player, then the screen's
// controller T on a new top-level object NAME.
template <class T>
T& openScreen(sd::Scene& s, const std::string& name) {
    addAdMediator(s);
    addSoundManager(s);
    return s.create(name).template addComponent<T>();
}

}  // namespace content::front
