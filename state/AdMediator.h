#pragma once
// What the game asks of the ad mediator, declared here so that every screen, the save-data
// facade included, reaches it with a typed call; the mediator itself lives in ads/, which
// builds on this library. `AdCalls` implements it and registers itself when it starts (the
// first copy to start is kept, later copies remove themselves). Callers skip the call when
// no mediator is registered.
#include <string>

#include "platform/core/InterfaceRef.h"

class AdMediator {
  public:
    // The live mediator; empty before one has started, or once it is gone.
    static inline sd::InterfaceRef<AdMediator> instance;

    // Interstitial, primary network first.
    virtual void Admob_Unity() = 0;
    // Interstitial, secondary network first.
    virtual void Unity_Admob() = 0;
    // A rewarded video that pays by its reward tag.
    virtual void RewardVideo(std::string tag) = 0;
    // Clears the mediator's oneTime flag.
    virtual void clearOneTime() = 0;

  protected:
    ~AdMediator() = default;
};
