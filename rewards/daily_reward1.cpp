#include "rewards/daily_reward1.h"

#include <array>
#include <string>

#include "ads/ClaimStamp.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

SD_REGISTER(daily_reward1)

namespace {
constexpr const char* kStamp = "date";
constexpr std::array<const char*, 6> kDayTags{"CASH 1000",  "CASH 2500",  "CASH 5000",
                                              "CASH 15000", "CASH 25000", "CASH 35000"};
}  // namespace

sd::Ref<sd::GameObject> daily_reward1::day(size_t index) const {
    return index < buttons.size() ? buttons[index] : sd::Ref<sd::GameObject>{};
}

void daily_reward1::onEnable() {
    for (const auto& b : buttons) claims::setInteractable(b, false);
    sd::PreferenceStore& prefs = engine().prefs();
    int stored = prefs.getInt("current_button");
    // The cycle runs 1..7; anything else (a tampered save) restarts it rather than marking
    // days that do not exist.
    if (stored < 0 || stored > 7) {
        sd::logWarning(sd::cat("stored \"current_button\" ", stored,
                               " is outside 0..7; the calendar restarts at day 1"));
        stored = 1;
    }
    current_button = stored - 1;
    sd::logError(std::to_string(current_button));
    for (int i = current_button - 1; i >= 0; --i)
        claims::markCollected(day(static_cast<size_t>(i)));
    // Days not yet claimed in this cycle look unclaimed again, so a panel reopened after day 7
    // (without leaving the screen) does not keep the old cycle's marks.
    for (size_t i = current_button < 0 ? 0 : static_cast<size_t>(current_button);
         i < buttons.size(); ++i)
        claims::markUnclaimed(day(i));
    if (prefs.getString(kStamp).empty()) {
        claims::setInteractable(day(0), true);
        return;
    }
    const auto days = claims::elapsedSince(engine(), kStamp, 86400.0, 1);
    if (!days) return;
    sd::logError(std::to_string(*days));
    if (*days <= 0) return;
    // c is -1 only when a stamp exists without a day number; day 1 is then the one to open.
    claims::setInteractable(day(static_cast<size_t>(current_button < 0 ? 0 : current_button)),
                            true);
}

void daily_reward1::noVideo() {
    engine().service<sd::Device>().vibrate();
    if (sd::GameObject* popup = adsunavilable.get()) popup->setActive(true);
    invoke("myfunc", 1.5f);
}

void daily_reward1::claim(int dayNumber) {
    const size_t index = static_cast<size_t>(dayNumber - 1);
    if (!claims::rewardClaimed(kDayTags[index])) {
        noVideo();
        return;
    }
    claims::stampNow(engine(), kStamp);
    engine().prefs().setInt("current_button", dayNumber + 1);
    claims::markCollected(day(index));
}

void daily_reward1::button() { claim(1); }
void daily_reward1::button1() { claim(2); }
void daily_reward1::button2() { claim(3); }
void daily_reward1::button3() { claim(4); }
void daily_reward1::button4() { claim(5); }
void daily_reward1::button5() { claim(6); }

void daily_reward1::button6() {
    claims::stampNow(engine(), kStamp);
    engine().prefs().setInt("current_button", 1);
    std::string tag = "Rovaro_Vivuz";
    // The calendar has always tested "UnlockedPlayer4"; the car it gives is "UnlockedPlayer9",
    // so owning either turns the car into cash instead of a reward that pays nothing.
    sd::PreferenceStore& prefs = engine().prefs();
    if (prefs.getString("UnlockedPlayer4") == "Purchased" ||
        prefs.getString("UnlockedPlayer9") == "Purchased") {
        if (sd::GameObject* popup = you_have.get()) popup->setActive(true);
        engine().service<sd::Device>().vibrate();
        invoke("myfunc2", 1.5f);
        tag = "CASH 50000";
    }
    if (!claims::rewardClaimed(tag)) {
        noVideo();
        return;
    }
    const sd::Ref<sd::GameObject> last = day(6);
    claims::showChild(last, 3, false);
    if (sd::GameObject* d = last.get()) {
        sd::GameObject* face = d->child(3);
        sd::GameObject* text = face ? face->child(0) : nullptr;
        if (sd::Text* label = text ? text->getComponent<sd::Text>() : nullptr)
            label->text = "Collected";
    }
    if (sd::Button* b = claims::buttonOf(last)) b->setEnabled(false);
}

void daily_reward1::myfunc() {
    if (sd::GameObject* popup = adsunavilable.get()) popup->setActive(false);
}

void daily_reward1::myfunc2() {
    if (sd::GameObject* popup = you_have.get()) popup->setActive(false);
}
