#pragma once
// The floor under a world that nothing passes: once the player car is below this object's
// height it has fallen, however fast or far it flew, and its trigger handler deals with the
// fall the way the mode wants (a respawn, the continue offer, the failed panel). Failure
// volumes catch most falls where they happen; this plane catches the rest, so no car falls
// forever. Each environment carries its own plane (a stunt level just below its road, the
// free-roam map below its ground); the scene keeps one deep plane under everything.
#include "platform/core/Engine.h"
#include "platform/core/WatchedPosition.h"

class KillPlane : public sd::Behaviour {
    SD_COMPONENT(KillPlane, sd::Behaviour)
  public:
    void fixedUpdate() override;

    static void describe(sd::Describe<KillPlane>&) {}

  private:
    sd::WatchedPosition position_;  // the plane's, read again only when its chain is written
};
