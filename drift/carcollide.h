#pragma once
// On a car of the drift tracks (the parked cars along the course): any crash into it voids the
// running drift chain. Holds the wheel-smoke switch of the scene object "WheelSmokes".
#include "platform/core/Engine.h"

class carcollide : public sd::Behaviour {
    SD_COMPONENT(carcollide, sd::Behaviour)
  public:
    // The component that started last.
    static inline sd::Ref<carcollide> ins;

    sd::Ref<sd::GameObject> smokes;  // "WheelSmokes", found when it starts

    void start() override;
    void onCollisionEnter(const sd::Collision& c) override;
    void smokeon();
    void smokeoff();

    static void describe(sd::Describe<carcollide>& d) {
        d.field("smokes", &carcollide::smokes)
            .op("smokeon", &carcollide::smokeon)
            .op("smokeoff", &carcollide::smokeoff);
    }

  private:
    void setSmokes(bool on);
};
