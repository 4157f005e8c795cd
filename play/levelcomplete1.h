#pragma once
// The finish volume of the drift tracks: the player car entering it ends the drift run, once
// the track's gate chain ("checkpoint") allows finishing.
#include "platform/core/Engine.h"

class levelcomplete1 : public sd::Behaviour {
    SD_COMPONENT(levelcomplete1, sd::Behaviour)
  public:
    void onTriggerEnter(sd::Collider& other) override;
    static void describe(sd::Describe<levelcomplete1>&) {}
};
