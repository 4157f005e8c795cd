#pragma once
// Holds the audio source of a police car (its siren) for the scene; it has no behaviour.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

class Audio : public sd::Behaviour {
    SD_COMPONENT(Audio, sd::Behaviour)
  public:
    sd::Ref<sd::AudioSource> police;

    static void describe(sd::Describe<Audio>& d) { d.field("police", &Audio::police); }
};
