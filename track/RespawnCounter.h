#pragma once
// The HUD's count of the respawns a stunt run has left: while a stunt level or the endless
// track is played (stored "modes" 1 or 3), `label` shows the player car's respawn budget
// (GameTriggers.respawn, never below 0) and follows it as falls spend it and a "respawn"
// video refills it. In the other modes the label stays empty.
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class RespawnCounter : public sd::Behaviour {
    SD_COMPONENT(RespawnCounter, sd::Behaviour)
  public:
    sd::Ref<sd::Text> label;

    void start() override;
    void update() override;

    static void describe(sd::Describe<RespawnCounter>& d) {
        d.field("label", &RespawnCounter::label);
    }

  private:
    bool stunts_ = false;
    int shown_ = -1;  // the count on the label; -1 while it is empty
};
