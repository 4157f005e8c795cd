#pragma once
// The persistent click-sound player, as the screens see it. `TK_SoundManager` (settings/,
// which builds on this library) registers itself each time one wakes: the latest copy is the
// one used. Clicks are skipped when none is registered.
#include "platform/core/InterfaceRef.h"

class ClickSound {
  public:
    static inline sd::InterfaceRef<ClickSound> instance;

    // Plays the button click once.
    virtual void playButtonClick() = 0;

  protected:
    ~ClickSound() = default;
};
