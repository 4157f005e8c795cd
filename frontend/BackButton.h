#pragma once
// Marks a button as its screen's way back: the back key (Esc, a pad's B, a phone's back
// button) clicks it while it is the topmost such button a finger could reach (see BackKey).
// A panel's Back, Close, No or Menu button carries one; a screen shows at most one that is
// not covered by a dialogue over it.
#include "platform/core/Engine.h"

class BackButton : public sd::Behaviour {
    SD_COMPONENT(BackButton, sd::Behaviour)
  public:
    void awake() override;
    static void describe(sd::Describe<BackButton>&) {}
};
