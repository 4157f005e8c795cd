#pragma once
// The save-data facade of the TK screens: typed access to the currencies and progress values
// they share, change events for the two currencies, and the usual way a screen asks for an
// interstitial.
//
// It is not a scene component. One facade exists per engine, made the first time it is asked
// for and kept until the engine goes away, so it outlives every scene load (CurrentLevel lives
// only here) and a new engine (a restart, the next test) starts with a fresh one. Every property
// reads or writes the preference store at once; nothing is cached.
#include "platform/core/Engine.h"
#include "state/StaticEvent.h"

class TK_SaveData : public sd::Object {
  public:
    explicit TK_SaveData(sd::Engine& engine);
    TK_SaveData(const TK_SaveData&) = delete;
    TK_SaveData& operator=(const TK_SaveData&) = delete;
    ~TK_SaveData() override;

    // The facade of the current engine, created on first use. Needs a running engine.
    static TK_SaveData& Instance();

    // Index of the level the TK level controller plays. In memory only: it survives scene loads
    // and starts at 0 with every run of the game.
    int CurrentLevel = 0;

    // "coins", 0 when absent; a negative value read is repaired to 0 (with a warning). Writing
    // stores the value and then raises allCashUpdate, also when the value did not change.
    int Coins() const;
    void Coins(int value);
    // "gems", 0 when absent (a negative value repaired to 0). Writing stores the value and then
    // raises allGemsUpdate.
    int Gems() const;
    void Gems(int value);
    // "Level", 1 when absent.
    int Level() const;
    void Level(int value);
    // "playMode", 1 when absent.
    int ModeID() const;
    void ModeID(int value);
    // "selectedPlayer", 0 when absent.
    int finalPlayer() const;
    void finalPlayer(int value);
    // "SoundVolume", 1.0 when absent. Writing stores the value, then sets the audio listener
    // volume to the value read back from the store.
    float soundVolume() const;
    void soundVolume(float value);

    // Asks the ad mediator for an interstitial (its Admob_Unity); does nothing when there is no
    // mediator in the loaded scenes.
    void showAd();

    // Subscribing to the change events. A component subscribes one of its own methods and
    // keeps the token to unsubscribe when it is disabled; it is never called once destroyed.
    static EventToken add_allCashUpdate(std::function<void()> fn) {
        return allCashUpdate.add(std::move(fn));
    }
    template <class T>
    static EventToken add_allCashUpdate(T& component, void (T::*method)()) {
        return allCashUpdate.add(component, method);
    }
    static bool remove_allCashUpdate(EventToken token) { return allCashUpdate.remove(token); }
    static EventToken add_allGemsUpdate(std::function<void()> fn) {
        return allGemsUpdate.add(std::move(fn));
    }
    template <class T>
    static EventToken add_allGemsUpdate(T& component, void (T::*method)()) {
        return allGemsUpdate.add(component, method);
    }
    static bool remove_allGemsUpdate(EventToken token) { return allGemsUpdate.remove(token); }
    static size_t allCashUpdateListeners() { return allCashUpdate.size(); }
    static size_t allGemsUpdateListeners() { return allGemsUpdate.size(); }

  private:
    using ChangeEvent = StaticEvent<SlotUpdate::CompareAndSwap>;
    static inline ChangeEvent allCashUpdate{"TK_SaveData.allCashUpdate"};
    static inline ChangeEvent allGemsUpdate{"TK_SaveData.allGemsUpdate"};
    // The facade of the running engine; reads as missing once that engine is gone.
    static inline sd::Ref<TK_SaveData> instance;

    sd::Engine& engine_;
};
