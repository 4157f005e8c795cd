#pragma once
// Animates a light's range, intensity and colour: each rises with the game clock up to its
// maximum and stops there, or ping-pongs between 0 and the maximum when set to repeat; the
// colour blends from startColor to endColor (along a sine when repeating).
#include "platform/core/Engine.h"
#include "platform/look/Light.h"

class LightAdjuster : public sd::Behaviour {
    SD_COMPONENT(LightAdjuster, sd::Behaviour)
  public:
    bool changeRange = false;
    float rangeSpeed = 1, maxRange = 10;
    bool repeatRange = false;
    bool changeIntensity = false;
    float intensitySpeed = 1, maxIntensity = 10;
    bool repeatIntensity = false;
    bool changeColors = false;
    float colorSpeed = 1;
    sd::Color startColor = sd::Color::white(), endColor = sd::Color::white();
    bool repeatColor = false;
    float startTime = 0;

    void start() override;
    void update() override;

    static void describe(sd::Describe<LightAdjuster>& d) {
        d.field("changeRange", &LightAdjuster::changeRange)
            .field("rangeSpeed", &LightAdjuster::rangeSpeed)
            .field("maxRange", &LightAdjuster::maxRange)
            .field("repeatRange", &LightAdjuster::repeatRange)
            .field("changeIntensity", &LightAdjuster::changeIntensity)
            .field("intensitySpeed", &LightAdjuster::intensitySpeed)
            .field("maxIntensity", &LightAdjuster::maxIntensity)
            .field("repeatIntensity", &LightAdjuster::repeatIntensity)
            .field("changeColors", &LightAdjuster::changeColors)
            .field("colorSpeed", &LightAdjuster::colorSpeed)
            .field("startColor", &LightAdjuster::startColor)
            .field("endColor", &LightAdjuster::endColor)
            .field("repeatColor", &LightAdjuster::repeatColor)
            .field("startTime", &LightAdjuster::startTime);
    }

  private:
    sd::Ref<sd::Light> myLight;
};

// Ping-pong of T between 0 and LENGTH: rises to LENGTH, falls back to 0, repeats.
float pingPong(float t, float length);
