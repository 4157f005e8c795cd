#pragma once
// The drift score counter. Every frame it compares the player car's heading with its direction
// of travel: a slide of more than `DriftAngleOffset` degrees at `DriftSpeed` km/h or more is a
// drifting frame and adds speed / 10 points to the running chain, whose multiplier climbs one
// step each time the chain passes 5000 x the multiplier (up to x10). After `TimeoutThreshold`
// seconds without drifting the chain is banked into the run's total; a crash voids it. At the
// end of the run `complete()` or `fail()` turns the total into coins (and, on completion of a
// drift track, a best score).
//
// It lives in the drift system object that the run controller activates once the car exists,
// so it finds the car when it wakes. The first live counter is the one registered (as
// `instance` and as the scene's DriftScore); later copies remove themselves.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "play/DriftScoring.h"

class ScoreManager : public sd::Behaviour, public DriftScore {
    SD_COMPONENT(ScoreManager, sd::Behaviour)
  public:
    static inline sd::Ref<ScoreManager> instance;

    sd::Ref<sd::GameObject> PlayerCar;
    float DriftAngleOffset = 30;  // degrees; strictly more counts
    float DriftSpeed = 20;        // km/h; this or more counts
    float TimeoutThreshold = 3;   // seconds without drifting before the chain is banked
    sd::Ref<sd::Text> ScoreText;
    sd::Ref<sd::Text> TotalScoreText;
    sd::Ref<sd::Text> ScoreMultiplierText;
    int ScoreCounter = 0;
    int ScoreMultiplier = 1;
    int TotalScoreCounter = 0;
    bool isDrifting = false;
    int coinsmultiplier = 0;  // score points per coin
    sd::Ref<sd::GameObject> levelcomplete;
    int coinscollected = 0;
    sd::Ref<sd::Text> total_score;
    sd::Ref<sd::Text> Coins_Reward;
    sd::Ref<sd::Text> total_score1;
    sd::Ref<sd::Text> Coins_Reward1;

    void awake() override;
    void update() override;

    void complete() override;
    void fail() override;
    void wastescore() override;
    void EndCounting();
    void IncreaseMultiplier();
    void DropScore();
    // Scheduled by wastescore and DropScore.
    void colorchange();
    void ReturnDriftPenalty();

    // What the frame update measures on the car: the slide angle in degrees (0..180) and the
    // speed in km/h. Null when there is no car to measure.
    struct Reading {
        float angleDeg;
        float speedKmh;
    };
    std::optional<Reading> measure() const;
    // One frame of the counter for a given reading and scaled frame time (what update does).
    void count(const Reading& r, float deltaTime);

    static void describe(sd::Describe<ScoreManager>& d);

  private:
    void bank();
    // True the first time the run ends; later ends are logged and do nothing.
    bool endRun(std::string_view how);
    void offerDoubling(bool offer);
    int reward() const;

    float ScoreCounterTimeout = 0;
    bool StartCounterTimeout = false;
    bool DriftPenalty = false;
    bool letsgo = true;
    bool ended = false;  // complete() or fail() has paid this run
};
