#pragma once
// The track browser of the drift modes: three cards (A, B, C) shown one at a time, each with
// the track's best score. Track A is always open; B costs 5000 coins and C 10000, bought once
// with the main wallet. A card's own button starts its drift mode (a scene binding).
//
// Card layout, by child index: 0 / 0 lock icon; 1 / 2 best-score label; 2 buy panel (B and C),
// whose child 0 is the price label.
#include <vector>

#include "platform/core/Engine.h"

class TrackSelcetion : public sd::Behaviour {
    SD_COMPONENT(TrackSelcetion, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::GameObject>> tracks;  // cards: 0 = A, 1 = B, 2 = C
    int currenttrack = 0;
    sd::Ref<sd::GameObject> notenough;  // "not enough coins" notice

    void onEnable() override;
    void left();
    void right();
    void buytrack();
    void checktrack();
    void deactivate();

    static void describe(sd::Describe<TrackSelcetion>& d) {
        d.field("tracks", &TrackSelcetion::tracks)
            .field("currenttrack", &TrackSelcetion::currenttrack)
            .field("notenough", &TrackSelcetion::notenough)
            .op("left", &TrackSelcetion::left)
            .op("right", &TrackSelcetion::right)
            .op("buytrack", &TrackSelcetion::buytrack)
            .op("checktrack", &TrackSelcetion::checktrack)
            .op("deactivate", &TrackSelcetion::deactivate);
    }

  private:
    sd::GameObject* card(int index) const;
    void show(int index, bool on);
    void browse(int step);
};
