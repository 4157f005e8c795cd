#pragma once
// The classic scene's registry of shared effect objects: the level-complete effect, the coin
// pick-up burst (a particle system with its sound) and the camera shown at the end of a level.
// It does nothing itself; the car's trigger handler uses the objects.
#include "platform/core/Engine.h"

class ParticleManager : public sd::Behaviour {
    SD_COMPONENT(ParticleManager, sd::Behaviour)
  public:
    static inline sd::Ref<ParticleManager> instance;  // set when it starts

    sd::Ref<sd::GameObject> LevelParticles;
    sd::Ref<sd::GameObject> CoinParticles;
    sd::Ref<sd::GameObject> levelEndCamera;

    void start() override { instance = sd::Ref<ParticleManager>(this); }

    static void describe(sd::Describe<ParticleManager>& d) {
        d.field("LevelParticles", &ParticleManager::LevelParticles)
            .field("CoinParticles", &ParticleManager::CoinParticles)
            .field("levelEndCamera", &ParticleManager::levelEndCamera);
    }
};
