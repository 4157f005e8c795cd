/*
 * Each time its object is enabled, starts a timed sequence that deactivates it.
 */
#include "ads/DisableAdUi.h"

SD_REGISTER(DisableAdUi)

void DisableAdUi::onEnable() { startSequence(disableui()); }

sd::Sequence DisableAdUi::disableui() {
    co_await sd::WaitSeconds{0.95f};
    gameObject().setActive(false);
}
