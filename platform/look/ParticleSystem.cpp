/*
 * Tracks when an effect last started and derives from the game clock whether it still runs.
 */
#include "platform/look/ParticleSystem.h"

#include "platform/core/Engine.h"

namespace sd {

SD_REGISTER(ParticleSystem)

void ParticleSystem::restart() {
    playing_ = true;
    startedAt_ = engine().time().time;
    ++playCount_;
}

void ParticleSystem::play() {
    // A burst that has run out counts as not playing, so this starts it again without a stop().
    if (!isPlaying()) restart();
}

void ParticleSystem::stop() { playing_ = false; }

bool ParticleSystem::isPlaying() const {
    if (!playing_ || !gameObject().activeInHierarchy()) return false;
    if (loop) return true;
    return engine().time().time - startedAt_ < static_cast<double>(duration + startLifetime);
}

void ParticleSystem::onEnable() {
    if (playOnAwake) restart();
}

void ParticleSystem::onDisable() { playing_ = false; }

}  // namespace sd
