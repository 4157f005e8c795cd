#pragma once
// The speed bomb of bomb mode, on every player car of the mode scene and enabled in that
// mode only: it arms once the car goes faster than 10 km/h, beeps faster as the car slows
// down, and blows up once (ending the run) when the armed car drops below 5 km/h. The run
// scores one point for every 10 m driven while armed; the blast pays 10 "GoldAmount" a point
// and keeps the best score.
#include "platform/audio/AudioSource.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "play/CarBomb.h"

class Carblast : public sd::Behaviour, public CarBomb {
    SD_COMPONENT(Carblast, sd::Behaviour)
  public:
    // The bomb mode switches the bomb on.
    void arm() override { setEnabled(true); }

    float carSpeed = 0;
    float beeptemp = 0;
    float beepDelay = 0;
    bool onetime = false;
    sd::Ref<sd::AudioSource> audios;
    sd::AudioClip BombSound, BeepSound;
    sd::Ref<sd::GameObject> BombParticles;
    float score = 0;
    bool blown = false;  // the blast ran; it runs once

    void start() override;
    void update() override;
    void blast();

    static void describe(sd::Describe<Carblast>& d) {
        d.field("carSpeed", &Carblast::carSpeed)
            .field("beeptemp", &Carblast::beeptemp)
            .field("beepDelay", &Carblast::beepDelay)
            .field("onetime", &Carblast::onetime)
            .field("audios", &Carblast::audios)
            .field("BombSound", &Carblast::BombSound)
            .field("BeepSound", &Carblast::BeepSound)
            .field("BombParticles", &Carblast::BombParticles)
            .field("score", &Carblast::score)
            .field("blown", &Carblast::blown)
            .op("blast", &Carblast::blast);
    }

  private:
    sd::Ref<sd::CarController> car;
};
