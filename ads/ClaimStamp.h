#pragma once
// What the timed reward buttons share (the hourly panel, the calendar, the shop's free coins):
// the claim stamps they keep in the saved game, the buttons they switch on and off, and the
// rewarded-video request that tells at once whether a video started.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace claims {

// Whole units elapsed between the stored stamp under KEY and now (local time), truncated
// toward zero; nullopt when nothing is stored. A stamp that does not parse, or one more than
// PERIOD units ahead of now (a clock that was ahead, then corrected), would lock the reward
// for good: it reads as PERIOD units ago, so the reward is claimable now and the next claim
// writes a sound stamp (one warning each time it is read).
std::optional<long long> elapsedSince(sd::Engine& engine, std::string_view key, double unitSeconds,
                                      long long period);
// Stores now, in the 64-bit stamp form, under KEY.
void stampNow(sd::Engine& engine, std::string_view key);

// A button that rests REST minutes after its claim: with ELAPSED minutes gone it is closed and
// its child 0 shows the minutes left, or it is open again (its label left as it is).
void showRest(const sd::Ref<sd::GameObject>& button, long long elapsed, int rest);

sd::Button* buttonOf(const sd::Ref<sd::GameObject>& obj);
void setInteractable(const sd::Ref<sd::GameObject>& obj, bool on);
// Interactable, but its clicks switched off: a claimed day that shows as collected.
void markCollected(const sd::Ref<sd::GameObject>& day);
// Clicks on, reward face shown, collected mark hidden.
void markUnclaimed(const sd::Ref<sd::GameObject>& day);
// The text label on child INDEX of OBJ (or below it); null when there is none.
sd::Text* childLabel(const sd::Ref<sd::GameObject>& obj, size_t index);
void showChild(const sd::Ref<sd::GameObject>& obj, size_t index, bool on);

// Asks the live ad mediator for a rewarded video with TAG; true when one was shown, or when
// the mediator paid at once without one (a device whose ads count as invalid): either way the
// claim counts as made.
bool rewardClaimed(const std::string& tag);

}  // namespace claims
