#pragma once
// A street-light pole that falls over when a car hits it: the first solid contact gives it a
// body of its own, so it topples and rolls as a physics object.
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"

class streetlight : public sd::Behaviour {
    SD_COMPONENT(streetlight, sd::Behaviour)
  public:
    void onCollisionEnter(const sd::Collision& c) override;
    static void describe(sd::Describe<streetlight>&) {}
};
