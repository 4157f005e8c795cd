#pragma once
// Sets the scene's skybox when it starts.
#include "platform/core/Engine.h"
#include "platform/look/Material.h"

class skyboxchanger : public sd::Behaviour {
    SD_COMPONENT(skyboxchanger, sd::Behaviour)
  public:
    sd::MaterialPtr current;
    void start() override;
    static void describe(sd::Describe<skyboxchanger>&) {}
};
