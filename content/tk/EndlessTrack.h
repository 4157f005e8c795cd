#pragma once
// The endless stunt track of mode 3. It sits on the endless level and keeps laying pieces of
// track (copies of its templates, each joining the last one's "End") ahead of the car while it
// removes those behind it, so the run never runs out of road and the number of objects stays
// bounded however long it lasts. Pieces come in tiers of difficulty; the tier rises with the
// pieces laid, up to the hardest. Every piece begins with a save point. The road's heading is
// kept within `maxHeading` degrees of the start, so it never comes back across itself. The
// level's failure volume and kill plane follow the car under the lowest live road.
//
// The unlock goal (the arch that unlocks the endless car) is laid once, after `goalAfter`
// pieces, while the car is not owned yet; the run goes on after it, and its banner hides
// itself after a few seconds. The run ends only by failing.
#include <deque>
#include <vector>

#include "platform/core/Engine.h"

class EndlessTrack : public sd::Behaviour {
    SD_COMPONENT(EndlessTrack, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::GameObject>> pieces;  // templates, easiest first
    std::vector<int> pieceTiers;                  // difficulty tier of each template
    std::vector<float> pieceTurns;                // degrees each template turns (right positive)
    sd::Ref<sd::GameObject> goalPiece;            // a piece that carries the unlock goal
    int goalAfter = 8;
    int piecesPerTier = 3;
    int piecesAhead = 3;
    int piecesBehind = 1;
    float maxHeading = 45;
    int laid = 0;        // pieces laid so far
    float distance = 0;  // metres driven along the road

    void start() override;
    void update() override;

    // The route points of the start stretch and of every live piece, in road order. Changes
    // whenever a piece is laid (see `laid`).
    std::vector<sd::GameObject*> routeAhead() const;
    size_t livePieces() const { return live_.size(); }

    static void describe(sd::Describe<EndlessTrack>& d);

  private:
    void lay(const sd::GameObject& tmpl, float turn);
    int pick();
    int tier() const;
    size_t pieceUnderCar(sd::Vec3 car) const;
    void followUnder(sd::Vec3 car);
    void hideBannerInTime();
    sd::GameObject* car() const;

    std::deque<sd::Ref<sd::GameObject>> live_;
    sd::Vec3 nextPos_{};
    sd::Quat nextRot_{};
    float heading_ = 0;
    bool goalLaid_ = false;
    sd::Vec3 lastCarPos_{};
    double bannerSince_ = -1;
};
