#pragma once
// The drift scoring of the TK gameplay scene as the run controller, the finish volume and the
// car's trigger handler see it. The counter and the gate chain live in drift/, which builds
// on this library: `ScoreManager` registers itself as the DriftScore when it wakes (the first
// live counter is kept, later copies remove themselves) and `checkpoint` as the GateChain when
// it starts. Calls are skipped when nothing is registered.
#include "platform/core/InterfaceRef.h"

class DriftScore {
  public:
    static inline sd::InterfaceRef<DriftScore> instance;

    virtual void complete() = 0;    // the run is completed: bank, best score, coins
    virtual void fail() = 0;        // the run failed: coins for the banked total
    virtual void wastescore() = 0;  // a crash voids the running chain

  protected:
    ~DriftScore() = default;
};

class GateChain {
  public:
    static inline sd::InterfaceRef<GateChain> instance;

    // Every gate has been passed in order, so the finish line counts.
    virtual bool finishCounts() const = 0;

  protected:
    ~GateChain() = default;
};
