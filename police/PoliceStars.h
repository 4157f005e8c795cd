#pragma once
// The wanted level of the chase: a row of star icons that lights one more star at each
// police takedown, and the list of police cars in play, which gates further reinforcements.
#include <vector>

#include "platform/core/Engine.h"
#include "track/WantedStars.h"

class Gamplay;

class PoliceStars : public sd::Behaviour, public WantedStars {
    SD_COMPONENT(PoliceStars, sd::Behaviour)
  public:
    int starNum = 0;
    std::vector<sd::Ref<sd::GameObject>> Stars;
    std::vector<sd::Ref<sd::GameObject>> activecars;

    void awake() override { WantedStars::instance = this; }
    void start() override;
    void StarUpdate() override;
    void forgetCar(const sd::GameObject& car) override;
    void Spawn();

    static void describe(sd::Describe<PoliceStars>& d) {
        d.field("starNum", &PoliceStars::starNum)
            .field("Stars", &PoliceStars::Stars)
            .field("activecars", &PoliceStars::activecars)
            .op("StarUpdate", &PoliceStars::StarUpdate)
            .op("Spawn", &PoliceStars::Spawn);
    }

  private:
    void callForBackup();
    sd::Ref<Gamplay> game;
};
