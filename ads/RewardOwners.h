#pragma once
// The screens a rewarded video pays into, as the reward dispatch of the ad mediator sees them.
// Each is implemented by one component of a library built on this one, which registers itself
// in the interface's `instance` when it starts (the copy that started last is the owner). A
// reward whose owner is not registered, or is on its way out, is skipped with a warning.
#include "platform/core/InterfaceRef.h"

// "respawn": the run controller closes its continue offer (button hidden, countdown stopped
// and back at 3).
class ContinueOffer {
  public:
    static inline sd::InterfaceRef<ContinueOffer> instance;
    virtual void closeContinueOffer() = 0;

  protected:
    ~ContinueOffer() = default;
};

// "respawn": the car's trigger handler gets a fresh budget (no fails, 3 respawns) and puts
// the car back at once.
class RespawnBudget {
  public:
    static inline sd::InterfaceRef<RespawnBudget> instance;
    virtual void renewAndRespawn() = 0;

  protected:
    ~RespawnBudget() = default;
};

// "Skip_Level" and "Double_Cash": the level-failed panel.
class FailedPanelRewards {
  public:
    static inline sd::InterfaceRef<FailedPanelRewards> instance;
    virtual void level_skip() = 0;
    virtual void double_failed() = 0;

  protected:
    ~FailedPanelRewards() = default;
};

// "Double Cash": the level-complete panel.
class CompletePanelRewards {
  public:
    static inline sd::InterfaceRef<CompletePanelRewards> instance;
    virtual void double_cash() = 0;

  protected:
    ~CompletePanelRewards() = default;
};

// "drift_double": the drift result panel's double button.
class DriftDoubleReward {
  public:
    static inline sd::InterfaceRef<DriftDoubleReward> instance;
    virtual void drift_double() = 0;

  protected:
    ~DriftDoubleReward() = default;
};

// "Mode3": the TK mode selection opens a mode.
class ModeUnlockReward {
  public:
    static inline sd::InterfaceRef<ModeUnlockReward> instance;
    virtual void unlockMode(int mode) = 0;

  protected:
    ~ModeUnlockReward() = default;
};

// "test_drive": the garage starts the test drive of its shown car.
class TestDriveReward {
  public:
    static inline sd::InterfaceRef<TestDriveReward> instance;
    virtual void testdrive1() = 0;

  protected:
    ~TestDriveReward() = default;
};
