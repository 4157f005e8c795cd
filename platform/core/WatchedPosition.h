#pragma once
// The world position of an object that hardly ever moves (a ramp, a kill plane), read again
// only after a write to its transform chain: it watches the chain (Transform::watch) and
// compares the engine's count of watched writes instead of walking the chain every frame.
#include <cstdint>

#include "platform/core/Engine.h"

namespace sd {

class WatchedPosition {
  public:
    Vec3 of(GameObject& g) {
        const std::uint64_t writes = g.engine().watchedWrites();
        if (of_.get() != &g || writes_ != writes) {
            g.transform().watch();
            of_ = Ref<GameObject>(&g);
            writes_ = writes;
            position_ = g.transform().position();
        }
        return position_;
    }

  private:
    Ref<GameObject> of_;
    std::uint64_t writes_ = 0;
    Vec3 position_{};
};

}  // namespace sd
