#pragma once
// Shows the player's chosen TK car ("carnum") on a display point, as a live copy that cannot be
// driven and makes no sound: the main menu's car behind its panel. It wears its stored paint
// and parts, like the garage's copy. A stored index outside `cars` shows car 0, with a warning.
#include <vector>

#include "platform/core/Engine.h"

class CarShowcase : public sd::Behaviour {
    SD_COMPONENT(CarShowcase, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::GameObject>> cars;  // car templates by "carnum"
    sd::Ref<sd::GameObject> point;
    sd::Ref<sd::GameObject> shown;              // the copy on display

    void start() override;

    static void describe(sd::Describe<CarShowcase>& d) {
        d.field("cars", &CarShowcase::cars).field("point", &CarShowcase::point).field("shown", &CarShowcase::shown);
    }
};
