/*
 * Turns stored claim times into whole elapsed units, switches timed reward buttons accordingly,
 * and asks the ad mediator for a video on a claim. elapsedSince reads the stamp that stampNow
 * wrote, and showRest takes such a count. The button helpers resolve their Ref on each call and do
 * nothing when the object, child or component is missing.
 */
#include "ads/ClaimStamp.h"

#include <cmath>

#include "ads/AdCalls.h"
#include "platform/base/DateTime.h"
#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace claims {

std::optional<long long> elapsedSince(sd::Engine& engine, std::string_view key, double unitSeconds,
                                      long long period) {
    const std::string stored = engine.prefs().getString(std::string(key));
    if (stored.empty()) return std::nullopt;
    const auto then = sd::readStamp(stored);
    if (!then) {
        sd::logWarning(sd::cat("stored \"", key, "\" is not a time stamp (", stored,
                               "); the reward is open now and the next claim stamps it afresh"));
        return period;
    }
    const double seconds = (engine.clock().now() - *then).totalSeconds();
    const double units = seconds / unitSeconds;
    // A stamp slightly ahead is accepted and gives zero or a negative count. With 60-second units
    // and a period of 60, 90 seconds ahead is -1.5 units and returns -1, while 61 minutes ahead
    // returns 60.
    if (-units > static_cast<double>(period)) {
        sd::logWarning(
            sd::cat("stored \"", key, "\" lies ", static_cast<long long>(-seconds),
                    " s ahead of the clock, more than the reward's period; the reward is "
                    "open now and the next claim stamps it afresh"));
        return period;
    }
    return static_cast<long long>(std::trunc(units));
}

void stampNow(sd::Engine& engine, std::string_view key) {
    engine.prefs().setString(std::string(key), sd::writeStamp(engine.clock().now()));
}

void showRest(const sd::Ref<sd::GameObject>& button, long long elapsed, int rest) {
    // At exactly rest units the button opens: with a rest of 60, an elapsed 59 shows "1" and 60
    // opens it.
    if (elapsed < rest) {
        if (sd::Text* label = childLabel(button, 0)) label->text = std::to_string(rest - elapsed);
        setInteractable(button, false);
    } else {
        setInteractable(button, true);
    }
}

sd::Button* buttonOf(const sd::Ref<sd::GameObject>& obj) {
    sd::GameObject* g = obj.get();
    return g ? g->getComponent<sd::Button>() : nullptr;
}

void setInteractable(const sd::Ref<sd::GameObject>& obj, bool on) {
    if (sd::Button* b = buttonOf(obj)) b->interactable = on;
}

void markCollected(const sd::Ref<sd::GameObject>& day) {
    if (sd::Button* b = buttonOf(day)) {
        b->interactable = true;
        b->setEnabled(false);
    }
    showChild(day, 3, false);
    showChild(day, 4, true);
}

void markUnclaimed(const sd::Ref<sd::GameObject>& day) {
    // Reverses the enabled state and the two child faces set by markCollected; interactable is
    // left as it was.
    if (sd::Button* b = buttonOf(day)) b->setEnabled(true);
    showChild(day, 3, true);
    showChild(day, 4, false);
}

sd::Text* childLabel(const sd::Ref<sd::GameObject>& obj, size_t index) {
    sd::GameObject* g = obj.get();
    sd::GameObject* c = g ? g->child(index) : nullptr;
    return c ? c->getComponentInChildren<sd::Text>(true) : nullptr;
}

void showChild(const sd::Ref<sd::GameObject>& obj, size_t index, bool on) {
    sd::GameObject* g = obj.get();
    if (sd::GameObject* c = g ? g->child(index) : nullptr) c->setActive(on);
}

bool rewardClaimed(const std::string& tag) {
    AdCalls* ads = AdCalls::instance.get();
    if (!ads) return false;
    // A payout without a video happens inside the request and raises the completion event.
    bool paidAtOnce = false;
    // The listener refers to local variables, so it has to be removed before this function
    // returns. RewardVideo catches errors inside guarded, so the removal is still reached after a
    // failed request.
    const EventToken token =
        AdCalls::add_OnRewardCompleted([&paidAtOnce, &tag](const std::string& paid) {
            if (paid == tag) paidAtOnce = true;
        });
    AdCalls::isadactivated(false);
    ads->RewardVideo(tag);
    AdCalls::remove_OnRewardCompleted(token);
    return AdCalls::isadactivated() || paidAtOnce;
}

}  // namespace claims
