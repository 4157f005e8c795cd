#pragma once
// The TK main menu: play (on to `NextScene` behind the loading overlay), the settings, shop and
// exit dialogues, the rate-us and more-games links, and the sound-volume slider. The first
// menu after the boot scene skips its interstitial; every later visit asks for one. The back key
// takes the screens' back buttons (BackButton): on the menu it opens the exit dialogue, which
// asks before the game quits; on a dialogue it closes it.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/Scenes.h"

class MainMenu2 : public sd::Behaviour {
    SD_COMPONENT(MainMenu2, sd::Behaviour)
  public:
    Scenes NextScene = Scenes::TK_PlayerSelection;
    sd::Ref<sd::GameObject> SettingDialogue;
    sd::Ref<sd::GameObject> ExitDialogue;
    sd::Ref<sd::GameObject> Shop;
    sd::Ref<sd::GameObject> LoadingScreen;
    sd::Ref<sd::Text> totalCoins;
    sd::Ref<sd::Slider> soundVolume;
    sd::AudioClip beat;
    sd::Ref<sd::AudioSource> beatplayer;

    // Store addresses (settings of the build): the game's page is this followed by the package
    // identifier; the more-games page is the store's app page without one.
    std::string storeAppPage = "https://play.google.com/store/apps/details?id=";
    std::string moreGamesPage = "https://play.google.com/store/apps/details?id=";

    void awake() override;
    void start() override;

    void showAds();
    void InitializeUI();
    void soundSetting();
    void updateSoundVolume();
    void playBtnSound();
    void PlayBtn();
    void DialogueOpen(sd::Ref<sd::GameObject> dialogue);
    void ShowRateUs(std::string link);
    void openlinked(std::string a);
    void rateus();
    void Rate_Us() { rateus(); }
    void rateus1() { rateus(); }
    void moregames();
    void Exit();

    static void describe(sd::Describe<MainMenu2>& d);
};
