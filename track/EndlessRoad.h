#pragma once
// The classic endless run: a road that never ends. It creates the chosen car on its first
// piece, keeps laying road pieces (copies of its templates, each with an "End" child where the
// next one joins) ahead of the car and removes those far behind it, moves its failure volume
// along under the car and counts the distance driven, until the car falls off.
//
// Pieces are drawn at random from `pieces` (seeded by the game's random numbers, so a run is the
// same for a seed); the first `calmPieces` only from the first `easyPieces` templates, so a run
// starts gently. The road's heading is kept within `maxHeading` degrees of the start heading, so
// it never curls back onto itself. When the run ends (its failure volume has caught the car) a
// distance beyond the stored best becomes the new "EndlessBest".
#include <deque>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class GameManager;

class EndlessRoad : public sd::Behaviour {
    SD_COMPONENT(EndlessRoad, sd::Behaviour)
  public:
    sd::Ref<GameManager> manager;  // whose car list picks the car
    sd::Ref<sd::GameObject> startPiece;
    std::vector<sd::Ref<sd::GameObject>> pieces;  // templates, the easy ones first
    std::vector<float> pieceTurns;                // degrees each piece turns (right positive)
    int easyPieces = 3;
    int calmPieces = 4;
    int piecesAhead = 6;
    int piecesBehind = 2;
    float maxHeading = 50;
    sd::Ref<sd::GameObject> failVolume;  // kept under the car
    sd::Ref<sd::Text> distanceLabel;
    sd::Ref<sd::Text> bestLabel;  // the longest run so far, stored under "EndlessBest"
    float distance = 0;           // metres driven
    int laid = 0;        // pieces laid so far

    void start() override;
    void update() override;

    // The road's middle ahead of the car, for the autopilot: the waypoints of the piece the car
    // is on and of every piece after it.
    std::vector<sd::Vec3> routeAhead() const;
    size_t livePieces() const { return live_.size(); }

    static void describe(sd::Describe<EndlessRoad>& d) {
        d.field("manager", &EndlessRoad::manager)
            .field("startPiece", &EndlessRoad::startPiece)
            .field("pieces", &EndlessRoad::pieces)
            .field("pieceTurns", &EndlessRoad::pieceTurns)
            .field("easyPieces", &EndlessRoad::easyPieces)
            .field("calmPieces", &EndlessRoad::calmPieces)
            .field("piecesAhead", &EndlessRoad::piecesAhead)
            .field("piecesBehind", &EndlessRoad::piecesBehind)
            .field("maxHeading", &EndlessRoad::maxHeading)
            .field("failVolume", &EndlessRoad::failVolume)
            .field("distanceLabel", &EndlessRoad::distanceLabel)
            .field("bestLabel", &EndlessRoad::bestLabel)
            .field("distance", &EndlessRoad::distance)
            .field("laid", &EndlessRoad::laid);
    }

  private:
    void lay(sd::GameObject& tmpl, float turn);
    void recordBest();
    void showBest(int best);
    void layPiece(int piece);
    float turnOf(int piece) const;
    int pick();
    size_t pieceUnderCar(sd::Vec3 car) const;

    std::deque<sd::Ref<sd::GameObject>> live_;
    sd::Vec3 nextPos_{};
    sd::Quat nextRot_{};
    float heading_ = 0;
    sd::Ref<sd::GameObject> car_;
    sd::Vec3 lastCarPos_{};
    float lowest_ = 0;
    bool recorded_ = false;
};
