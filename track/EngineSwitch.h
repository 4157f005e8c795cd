#pragma once
// A driver component whose engine a wreck or a blast switches off (the police driver of
// police/, which builds on this library). The player's car controller is switched off
// directly.
class EngineSwitch {
  public:
    virtual void switchEngineOff() = 0;

  protected:
    ~EngineSwitch() = default;
};
