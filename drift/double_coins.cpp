#include "drift/double_coins.h"

#include <charconv>

#include "platform/base/Log.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "play/Wallet.h"
#include "state/TK_SaveData.h"

SD_REGISTER(double_coins)

void double_coins::start() {
    instance = sd::Ref<double_coins>(this);
    DriftDoubleReward::instance = this;
}

void double_coins::double_drift() { tk::requestRewardVideo(engine(), "drift_double"); }

void double_coins::drift_double() {
    // One doubling a result: the label then shows what was paid, twice the reward, and a
    // second video would pay that doubled figure again.
    if (doubled) {
        sd::logWarning("double_coins: this run's coins were doubled already; nothing more is paid");
        return;
    }
    const std::string shown = coins ? coins->text : std::string();
    int value = 0;
    const char* end = shown.data() + shown.size();
    auto [ptr, ec] = std::from_chars(shown.data(), end, value);
    if (shown.empty() || ec != std::errc() || ptr != end) {
        // Nothing sensible to double (no reward shown yet, or a label that is not a number):
        // the wallet is left alone rather than paid a guess.
        sd::logWarning(sd::cat("double_coins: the coin reward label reads \"", shown,
                               "\", not a whole number; nothing is paid"));
        return;
    }
    doubled = true;
    TK_SaveData& save = TK_SaveData::Instance();
    save.Coins(tk::addAmounts(save.Coins(), value, "coins"));
    tk::setLabel(coins, std::to_string(tk::multiplyAmounts(value, 2, "drift reward")));
    gameObject().setActive(false);  // the offer is used up
}
