#pragma once
// Draws the user interface over the 3D picture, in the order the UISystem gives (bottom
// first), each element in its screen rectangle: images in their colour and fill amount, raw
// images with their textures, text with the font, and the looks of buttons, toggles and
// sliders (a pressed, a highlighted and a not-interactable tint on the element's target
// graphic; a toggle's check mark only while it is on). A full-screen ad covering the game
// is drawn on top as a panel.
#include <memory>

#include "platform/core/Engine.h"
#include "platform/window/Font.h"
#include "platform/window/Gl.h"

namespace sd::gfx {

// The tint of a selectable's target graphic in each state (the original engine's defaults).
struct SelectableTints {
    static constexpr Color normal{1, 1, 1, 1};
    static constexpr Color highlighted{0.96f, 0.96f, 0.96f, 1};
    static constexpr Color pressed{0.784f, 0.784f, 0.784f, 1};
    static constexpr Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
};

class UiRenderer {
  public:
    // FONT may be null (labels then show boxes).
    explicit UiRenderer(std::unique_ptr<Font> font);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws over OUT; MOUSE is the pointer (pixels, y up) for the highlighted look.
    void render(Engine& engine, const RenderTarget& out, Vec2 mouse);
    bool hasFont() const;
    // Panels sliding in, buttons answering the pointer, bars easing (UiMotion); off, the
    // interface is drawn exactly where and as the UISystem has it.
    void setMotion(bool on);
    int drawCalls() const { return drawCalls_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int drawCalls_ = 0;
};

}  // namespace sd::gfx
