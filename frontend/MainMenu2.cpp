/*
 * Handles the buttons of a menu and brings its sound slider into line with the saved volume.
 * awake() settles whether an ad is asked for, then start() restores the time scale, closes the
 * dialogues and loads the volume. From then on the handlers act on their own: the volume goes to
 * TK_SaveData, links go to the browser, and play loads the next scene directly by name.
 */
#include "frontend/MainMenu2.h"

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "state/TK_SaveData.h"

SD_REGISTER(MainMenu2)

void MainMenu2::describe(sd::Describe<MainMenu2>& d) {
    d.field("NextScene", &MainMenu2::NextScene)
        .field("SettingDialogue", &MainMenu2::SettingDialogue)
        .field("ExitDialogue", &MainMenu2::ExitDialogue)
        .field("Shop", &MainMenu2::Shop)
        .field("LoadingScreen", &MainMenu2::LoadingScreen)
        .field("totalCoins", &MainMenu2::totalCoins)
        .field("soundVolume", &MainMenu2::soundVolume)
        .field("beat", &MainMenu2::beat)
        .field("beatplayer", &MainMenu2::beatplayer)
        .field("storeAppPage", &MainMenu2::storeAppPage)
        .field("moreGamesPage", &MainMenu2::moreGamesPage)
        .op("showAds", &MainMenu2::showAds)
        .op("InitializeUI", &MainMenu2::InitializeUI)
        .op("soundSetting", &MainMenu2::soundSetting)
        .op("updateSoundVolume", &MainMenu2::updateSoundVolume)
        .op("playBtnSound", &MainMenu2::playBtnSound)
        .op("PlayBtn", &MainMenu2::PlayBtn)
        .op("DialogueOpen", &MainMenu2::DialogueOpen)
        .op("ShowRateUs", &MainMenu2::ShowRateUs)
        .op("openlinked", &MainMenu2::openlinked)
        .op("rateus", &MainMenu2::rateus)
        .op("Rate_Us", &MainMenu2::Rate_Us)
        .op("rateus1", &MainMenu2::rateus1)
        .op("moregames", &MainMenu2::moregames)
        .op("Exit", &MainMenu2::Exit);
}

void MainMenu2::awake() {
    auto& prefs = engine().prefs();
    // The mark is used up here: 1 becomes 2, so the next awake takes the other branch and calls
    // showAds.
    if (prefs.getInt("zerostart") == 1)
        prefs.setInt("zerostart", 2);
    else
        showAds();
}

void MainMenu2::start() {
    engine().time().timeScale = 1;
    InitializeUI();
    soundSetting();
}

void MainMenu2::showAds() { TK_SaveData::Instance().showAd(); }

// Closes these four whatever state the scene gave them, so the menu starts uncovered.
void MainMenu2::InitializeUI() {
    for (auto* dialogue : {&SettingDialogue, &ExitDialogue, &Shop, &LoadingScreen}) tk::setActive(*dialogue, false);
}

void MainMenu2::soundSetting() {
    TK_SaveData& save = TK_SaveData::Instance();
    float volume = save.soundVolume();
    // A tampered or corrupted volume would leave the slider and the listener out of range.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        // The negated range test also catches NaN, since comparisons with NaN are false. NaN has
        // no nearest bound and becomes full volume, while 1.7 becomes 1 and -0.2 becomes 0. The
        // result is written back, so the next start reads a value in range.
        const float fixed = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
        sd::logWarning(sd::cat("Stored \"SoundVolume\" ", volume, " is outside 0..1; using ", fixed));
        save.soundVolume(fixed);
        volume = fixed;
    }
    if (sd::Slider* slider = soundVolume.get()) slider->setValue(volume);
    // Resumes audio in case the scene before this one left it paused.
    engine().service<sd::Audio>().setPaused(false);
}

// Stores the slider's position; with no slider assigned the saved volume stays as it was.
void MainMenu2::updateSoundVolume() {
    if (sd::Slider* slider = soundVolume.get()) TK_SaveData::Instance().soundVolume(slider->value());
}

void MainMenu2::playBtnSound() { tk::playClickSound(engine()); }

void MainMenu2::PlayBtn() {
    playBtnSound();
    tk::setActive(LoadingScreen, true);
    engine().loadScene(sceneName(NextScene));
}

void MainMenu2::DialogueOpen(sd::Ref<sd::GameObject> dialogue) {
    playBtnSound();
    tk::setActive(dialogue, true);
}

void MainMenu2::ShowRateUs(std::string link) {
    playBtnSound();
    tk::openInBrowser(engine(), link);
}

void MainMenu2::openlinked(std::string a) { tk::openInBrowser(engine(), a); }

void MainMenu2::rateus() {
    // The identifier is appended with no separator, so `storeAppPage` has to end where the
    // identifier belongs, as its default does.
    tk::openInBrowser(engine(), storeAppPage + engine().service<sd::Device>().identifier());
}

void MainMenu2::moregames() { tk::openInBrowser(engine(), moreGamesPage); }

void MainMenu2::Exit() {
    playBtnSound();
    engine().service<sd::Device>().quit();
}
