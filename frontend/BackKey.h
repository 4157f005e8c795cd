#pragma once
// The back key: in the input phase of a frame in which Esc went down, clicks the one back
// button (BackButton) that is topmost on screen, as a tap on it would. A candidate is an
// active, enabled, interactable button that the hit test at its centre reaches (so one
// under an open dialogue does not count); of those the one drawn last wins. Nothing happens
// when there is none, and nothing while a full-screen ad covers the game.
#include "platform/core/Engine.h"

namespace sd {
class Button;
}

class BackKey : public sd::System {
  public:
    explicit BackKey(sd::Engine& engine);

    // The button the back key would click now; null when none.
    sd::Button* target() const;
    // Clicks target(); false when there is none or it refused the click.
    bool press();

    void inputPhase() override;

  private:
    sd::Engine& engine_;
};
