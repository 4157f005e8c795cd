#pragma once
// The car-attack hit detector on each traffic car: rammed by the player at 120 km/h or more
// (as the on-screen speed label reads), the car is wrecked and counted toward the attack goal;
// when the traffic package re-enables a wreck it is restored to a working traffic car.
//
// Child layout of the traffic car, by index: 0 the model, whose 0/1 is the wreck effect, 1 to 4
// parts hidden on a wreck, 5 the reaction bubble (`emoji`, whose child 0 is shown on a wreck).
// A wreck burns out every renderer of the model but the effect (black, lights dark); a
// restored car gets its own looks back.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"

class collisiondetection : public sd::Behaviour {
    SD_COMPONENT(collisiondetection, sd::Behaviour)
  public:
    static constexpr int kWreckSpeed = 120;  // km/h on the speed label

    sd::Ref<sd::GameObject> speed;  // the speed label, found by the tag "speed"
    sd::Ref<sd::GameObject> emoji;  // child 5

    void start() override;
    void onEnable() override;
    void onCollisionEnter(const sd::Collision& c) override;

    // The label's text as a whole number, as the hit test reads it; empty when it is not one.
    static std::optional<int> parseSpeed(std::string_view text);

    static void describe(sd::Describe<collisiondetection>& d) {
        d.field("speed", &collisiondetection::speed).field("emoji", &collisiondetection::emoji);
    }

  private:
    void wreck();
    void restore();
    void burnOut();
    void unburn();
    void setParts(bool on);
    sd::GameObject* wreckEffect() const;
    // The materials of each burnt renderer before the wreck.
    std::vector<std::pair<sd::Ref<sd::Renderer>, std::vector<sd::MaterialPtr>>> unburnt_;
};
