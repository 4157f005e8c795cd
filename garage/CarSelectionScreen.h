#pragma once
// What the two TK car selection screens (`TK_PlayerSelection`, `playerSelection11`) share: a
// roster of cars with their unlock routes (coins, gems, a rewarded video), the car at index
// `current` (only its object is shown), stat bars, and stepping through the roster with
// `Next` / `Previous`. Ownership is the garage's: "UnlockedPlayer" + playerID = "Purchased".
//
// The video route asks the ad mediator for "buyWithWatchVideo"; the screen that asked grants
// the car when the mediator reports that reward (its OnRewardCompleted), so a video that was
// not watched to the end grants nothing.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "garage/PlayerAttributes.h"
#include "garage/Selection_Elements.h"
#include "platform/core/Engine.h"
#include "state/StaticEvent.h"

class CarSelectionScreen : public sd::Behaviour {
    SD_COMPONENT(CarSelectionScreen, sd::Behaviour)
  public:
    Selection_Elements Selection_UI;
    std::vector<PlayerAttributes> Players;
    std::shared_ptr<sd::AsyncOperation> async;  // the load PlayLevel started, if any
    int current = 0;

    CarSelectionScreen() = default;
    CarSelectionScreen(const CarSelectionScreen& o)
        : Behaviour(o), Selection_UI(o.Selection_UI), Players(o.Players), current(o.current) {}

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    virtual void GetPlayerInfo() = 0;
    void checkPlayerPurchasing();
    void buyPlayer();
    void buyWithWatchVideo();
    void playBtnSound();
    // Step to the next or previous car of the roster (nothing at either end).
    void Next();
    void Previous();
    void PlayLevel();

    static void describe(sd::Describe<CarSelectionScreen>& d) {
        d.field("Selection_UI", &CarSelectionScreen::Selection_UI)
            .field("Players", &CarSelectionScreen::Players)
            .field("current", &CarSelectionScreen::current)
            .op("checkPlayerPurchasing", &CarSelectionScreen::checkPlayerPurchasing)
            .op("buyPlayer", &CarSelectionScreen::buyPlayer)
            .op("buyWithWatchVideo", &CarSelectionScreen::buyWithWatchVideo)
            .op("playBtnSound", &CarSelectionScreen::playBtnSound)
            .op("Next", &CarSelectionScreen::Next)
            .op("Previous", &CarSelectionScreen::Previous)
            .op("PlayLevel", &CarSelectionScreen::PlayLevel);
    }

  protected:
    PlayerAttributes* currentCar();
    // Steps shared by both refreshes: only the current car's object is active; the price text;
    // ownership; the arrows by the place in the roster.
    void showCurrentObject();
    void showPrice();
    void showArrows();
    // A locked car: no play button, the price panel. An owned one: play, and none of the
    // purchase buttons. Returns whether P is locked.
    bool showLock(const PlayerAttributes* p);
    // What PlayLevel does after the loading screen is up: the scene change, or nothing.
    virtual void levelStart() = 0;

  private:
    void grant(PlayerAttributes& p);
    void onReward(const std::string& tag);
    std::set<std::string> warned_;
    EventToken rewardToken_;
    bool videoPending_ = false;
};
