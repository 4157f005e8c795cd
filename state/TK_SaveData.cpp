/*
 * Gives the TK screens typed properties over the preference store. The facade is made on demand as
 * an engine service and found again through a static weak reference. Setting a currency stores
 * first and raises its event second, so a listener that reads back sees the new value.
 */
#include "state/TK_SaveData.h"

#include "platform/audio/Audio.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/AdMediator.h"
#include "state/StoredIndex.h"

namespace {
constexpr std::string_view kCoins = "coins";
constexpr std::string_view kGems = "gems";
constexpr std::string_view kLevel = "Level";
constexpr std::string_view kModeID = "playMode";
constexpr std::string_view kFinalPlayer = "selectedPlayer";
constexpr std::string_view kSoundVolume = "SoundVolume";
}  // namespace

TK_SaveData::TK_SaveData(sd::Engine& engine) : engine_(engine) {
    // Recorded here so that later Instance() calls find the facade without asking the engine.
    instance = sd::Ref<TK_SaveData>(this);
}

TK_SaveData::~TK_SaveData() = default;

TK_SaveData& TK_SaveData::Instance() {
    // Empty once the engine that owned the facade is gone; the current engine then makes a new
    // one.
    if (TK_SaveData* existing = instance.get()) return *existing;
    return sd::Engine::current().service<TK_SaveData>();
}

int TK_SaveData::Coins() const { return checkedWallet(engine_.prefs(), kCoins, "TK_SaveData"); }

void TK_SaveData::Coins(int value) {
    // A negative value is stored as given. The next Coins() read repairs it to 0, and that repair
    // raises no event.
    engine_.prefs().setInt(kCoins, value);
    allCashUpdate.raise();
}

int TK_SaveData::Gems() const { return checkedWallet(engine_.prefs(), kGems, "TK_SaveData"); }

void TK_SaveData::Gems(int value) {
    engine_.prefs().setInt(kGems, value);
    allGemsUpdate.raise();
}

int TK_SaveData::Level() const { return engine_.prefs().getInt(kLevel, 1); }
void TK_SaveData::Level(int value) { engine_.prefs().setInt(kLevel, value); }

int TK_SaveData::ModeID() const { return engine_.prefs().getInt(kModeID, 1); }
void TK_SaveData::ModeID(int value) { engine_.prefs().setInt(kModeID, value); }

int TK_SaveData::finalPlayer() const { return engine_.prefs().getInt(kFinalPlayer, 0); }
void TK_SaveData::finalPlayer(int value) { engine_.prefs().setInt(kFinalPlayer, value); }

float TK_SaveData::soundVolume() const { return engine_.prefs().getFloat(kSoundVolume, 1.0f); }

void TK_SaveData::soundVolume(float value) {
    engine_.prefs().setFloat(kSoundVolume, value);
    // The listener volume follows what the store holds, as read back.
    engine_.service<sd::Audio>().setVolume(soundVolume());
}

void TK_SaveData::showAd() {
    if (AdMediator* ads = AdMediator::instance.get()) ads->Admob_Unity();
}
