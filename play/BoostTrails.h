#pragma once
// The boost controller's trail effects, which the run controller hands over when it starts.
// `noscontroller` (track/, which builds on this library) registers itself when it wakes; the
// one that woke last is used.
#include <vector>

#include "platform/core/InterfaceRef.h"

class BoostTrails {
  public:
    static inline sd::InterfaceRef<BoostTrails> instance;

    // The objects tagged "trials" and "trails", paired by index.
    virtual void setTrails(std::vector<sd::Ref<sd::GameObject>> trials,
                           std::vector<sd::Ref<sd::GameObject>> trails) = 0;

  protected:
    ~BoostTrails() = default;
};
