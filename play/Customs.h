#pragma once
// A four-second cut-scene ending: shows the car package's on-screen controls, then removes
// itself.
#include "platform/core/Engine.h"

class Gamplay;

class Customs : public sd::Behaviour {
    SD_COMPONENT(Customs, sd::Behaviour)
  public:
    void start() override;
    void cutscene();
    static void describe(sd::Describe<Customs>& d) { d.op("cutscene", &Customs::cutscene); }

  private:
    sd::Ref<Gamplay> gameplay;
};
