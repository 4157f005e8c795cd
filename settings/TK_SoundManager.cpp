/*
 * Publishes itself for click sounds on waking and plays them through one source.
 */
#include "settings/TK_SoundManager.h"

SD_REGISTER(TK_SoundManager)

void TK_SoundManager::awake() {
    instance = sd::Ref<TK_SoundManager>(this);
    ClickSound::instance = this;
    // Only a root object is kept across scene loads; a parented one is left alone.
    if (!gameObject().parent()) engine().dontDestroyOnLoad(gameObject());
}

void TK_SoundManager::onButtonClickSound(sd::AudioClip Sound) {
    if (sd::AudioSource* source = soundSource.get()) source->playOneShot(Sound);
}
