#pragma once
// Damage of the thief car of the free-roam mission: every ram takes a fifth of its health
// bar; an empty bar busts the thief, which ends the mission countdown and pays 1000
// "GoldAmount".
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/ui/Image.h"

class Health_freemode : public sd::Behaviour {
    SD_COMPONENT(Health_freemode, sd::Behaviour)
  public:
    sd::Ref<sd::Image> Health;
    bool dead = false;

    void onCollisionEnter(const sd::Collision& c) override;

    static void describe(sd::Describe<Health_freemode>& d) {
        d.field("Health", &Health_freemode::Health).field("dead", &Health_freemode::dead);
    }

  private:
    void bust();
};
