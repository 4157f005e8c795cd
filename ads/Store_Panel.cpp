/*
 * Carries the button's rest across visits to the panel through one stored time: addCoins() writes
 * it, onEnable() measures from it.
 */
#include "ads/Store_Panel.h"

#include "ads/AdCalls.h"
#include "ads/ClaimStamp.h"

SD_REGISTER(Store_Panel)

namespace {
constexpr const char* kStamp = "datetimeold1";
constexpr int kRestMinutes = 30;
}  // namespace

void Store_Panel::onEnable() {
    const auto minutes = claims::elapsedSince(engine(), kStamp, 60.0, kRestMinutes);
    if (!minutes) return;  // never pressed: the scene's state stands
    claims::showRest(button, *minutes, kRestMinutes);
}

void Store_Panel::addCoins() {
    // Stamped before the video is requested, so the rest runs even without a mediator.
    claims::stampNow(engine(), kStamp);
    if (AdCalls* ads = AdCalls::instance.get()) ads->RewardVideo("CASH 2000");
    claims::setInteractable(button, false);
}
