#pragma once
// The click-sound player the menus and screens use for button clicks. It keeps its object
// across scene loads; each awakening makes the new copy the one in use.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "play/ClickSound.h"

class TK_SoundManager : public sd::Behaviour, public ClickSound {
    SD_COMPONENT(TK_SoundManager, sd::Behaviour)
  public:
    static inline sd::Ref<TK_SoundManager> instance;

    sd::AudioClip buttonMainSound;
    sd::Ref<sd::AudioSource> soundSource;

    void awake() override;
    // Plays SOUND once on soundSource.
    void onButtonClickSound(sd::AudioClip Sound);
    // buttonMainSound played once on soundSource.
    void playButtonClick() override { onButtonClickSound(buttonMainSound); }

    static void describe(sd::Describe<TK_SoundManager>& d) {
        d.field("buttonMainSound", &TK_SoundManager::buttonMainSound)
            .field("soundSource", &TK_SoundManager::soundSource);
    }
};
