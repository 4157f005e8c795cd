#pragma once
// The ordered gate chain of a drift track. The gates are trigger volumes named "Collider (0)"
// to "Collider (18)" in driving order; a gate counts only when it is the one expected next, so
// gates taken out of order, or again, change nothing. Once all 19 are passed the finish line
// counts (`canfinish`), for the rest of the run.
#include <string>

#include "platform/core/Engine.h"
#include "play/DriftScoring.h"

class checkpoint : public sd::Behaviour, public GateChain {
    SD_COMPONENT(checkpoint, sd::Behaviour)
  public:
    static constexpr int kGates = 19;

    // The track's chain, set when it starts (also as the scene's GateChain).
    static inline sd::Ref<checkpoint> instance;

    std::string currentcollider;  // object name of the gate expected next
    int collidernum = 0;          // index of the gate expected next
    bool canfinish = false;

    // The object name of gate INDEX.
    static std::string gateName(int index);

    void start() override;
    void collidedwith(std::string gate);
    bool finishCounts() const override { return canfinish; }

    static void describe(sd::Describe<checkpoint>& d) {
        d.field("currentcollider", &checkpoint::currentcollider)
            .field("collidernum", &checkpoint::collidernum)
            .field("canfinish", &checkpoint::canfinish)
            .op("collidedwith", &checkpoint::collidedwith);
    }
};
