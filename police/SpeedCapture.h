#pragma once
// A speed camera point (a trigger volume tagged "speedcheck"): its required speed, the speed
// last captured there, their labels, and a sign that keeps facing the player's car.
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class Gamplay;

class SpeedCapture : public sd::Behaviour {
    SD_COMPONENT(SpeedCapture, sd::Behaviour)
  public:
    float RequiredSpeed = 100;
    float CapturedSpeed = 0;
    sd::Ref<sd::Text> RequiredSpeedText, CapturedSpeedText;
    bool rotateIt = true;

    void awake() override;
    void start() override { UpdateSpeedValue(); }
    void update() override;
    void UpdateSpeedValue();

    static void describe(sd::Describe<SpeedCapture>& d) {
        d.field("RequiredSpeed", &SpeedCapture::RequiredSpeed)
            .field("CapturedSpeed", &SpeedCapture::CapturedSpeed)
            .field("RequiredSpeedText", &SpeedCapture::RequiredSpeedText)
            .field("CapturedSpeedText", &SpeedCapture::CapturedSpeedText)
            .field("rotateIt", &SpeedCapture::rotateIt)
            .field("x", &SpeedCapture::x)
            .op("UpdateSpeedValue", &SpeedCapture::UpdateSpeedValue);
    }

  private:
    sd::Transform* target() const;
    int x = 0;
    sd::Ref<Gamplay> gp1;
};
