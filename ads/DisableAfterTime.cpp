/*
 * Each enable starts a sequence that deactivates the object after time seconds.
 */
#include "ads/DisableAfterTime.h"

SD_REGISTER(DisableAfterTime)

void DisableAfterTime::onEnable() { startSequence(delay()); }

sd::Sequence DisableAfterTime::delay() {
    co_await sd::WaitSeconds{time};
    gameObject().setActive(false);
}
