/*
 * Runs a free claim and a chain of video buttons that share the panel but no state. The free claim
 * stores a time stamp, which the next opening reads to show the rest still to wait. In the chain a
 * successful claim picks the next button in buttonnum, and a repeating tick counts timee down and
 * then opens that button.
 */
#include "rewards/daily_reward.h"

#include <array>
#include <climits>
#include <string>

#include "ads/ClaimStamp.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/ui/Text.h"
#include "state/TK_SaveData.h"

SD_REGISTER(daily_reward)

namespace {
constexpr const char* kStamp = "datetimeold";
constexpr int kFreeCoins = 10000;
constexpr int kRestMinutes = 60;
constexpr std::array<const char*, 4> kChainTags{"CASH 20000", "CASH 30000", "CASH 40000",
                                                "CASH 100000"};
}  // namespace

void daily_reward::onEnable() {
    timeeactive = false;
    for (size_t i = 0; i < buttons.size(); ++i) claims::setInteractable(buttons[i], i == 0);
    const auto minutes = claims::elapsedSince(engine(), kStamp, 60.0, kRestMinutes);
    // Without an elapsed time there is no rest to show, and the free button is left as it stands.
    if (!minutes) return;
    sd::logError(std::to_string(*minutes));
    claims::showRest(buttton, *minutes, kRestMinutes);
}

void daily_reward::button() {
    claims::stampNow(engine(), kStamp);
    TK_SaveData& save = TK_SaveData::Instance();
    // Tested by subtraction because the sum itself could overflow: a balance above INT_MAX - 10000
    // ends at INT_MAX.
    save.Coins(save.Coins() > INT_MAX - kFreeCoins ? INT_MAX : save.Coins() + kFreeCoins);
    if (sd::Text* label = claims::childLabel(buttton, 0))
        label->text = std::to_string(kRestMinutes);
    claims::setInteractable(buttton, false);
}

void daily_reward::chain(size_t k) {
    if (claims::rewardClaimed(kChainTags[k])) {
        if (k < buttons.size()) claims::setInteractable(buttons[k], false);
        // Wraps round after the last button: k = 3 gives (3 + 1) % 4 = 0, so the first one opens
        // again.
        buttonnum = static_cast<int>((k + 1) % kChainTags.size());
        if (static_cast<size_t>(buttonnum) < buttons.size())
            claims::showChild(buttons[buttonnum], 1, true);
        timeeactive = true;
        continueif();
    } else {
        // A refused claim leaves buttonnum and the countdown alone, so the same button stays the
        // one to press.
        engine().service<sd::Device>().vibrate();
        if (sd::GameObject* popup = inconvenience.get()) popup->setActive(true);
        invoke("attheend", 1.0f);
    }
}

void daily_reward::button1() { chain(0); }
void daily_reward::button2() { chain(1); }
void daily_reward::button3() { chain(2); }
void daily_reward::button4() { chain(3); }

// The first tick runs inside the call, so the label reads 29 at once and the next button
// opens 29 seconds after the claim.
void daily_reward::continueif() {
    second11();
    invokeRepeating("second11", 1.0f, 1.0f);
}

void daily_reward::second11() {
    // The chain has four tags, but the button list may be shorter; the countdown then runs to its
    // end without touching a button.
    const bool inRange = buttonnum >= 0 && static_cast<size_t>(buttonnum) < buttons.size();
    if (timeeactive) {
        timee -= 1;
        if (sd::Text* label = inRange ? claims::childLabel(buttons[buttonnum], 1) : nullptr)
            label->text = std::to_string(timee);
    }
    if (timee == 0) {
        if (inRange) claims::setInteractable(buttons[buttonnum], true);
        timeeactive = false;
        // Refilled here so that the next claim counts from 30 again.
        timee = 30;
        cancelInvoke();
    }
}

void daily_reward::attheend() {
    if (sd::GameObject* popup = inconvenience.get()) popup->setActive(false);
}
