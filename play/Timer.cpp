/*
 * Shows the remaining time and re-arms itself one second ahead until the count drops below zero.
 */
#include "play/Timer.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/ToInt.h"
#include "play/Show.h"

SD_REGISTER(Timer)

void Timer::countdownimer() {
    if (counttimer >= 0) {
        // 119 seconds split into 1 and 59.
        const int m = sd::floorToInt(counttimer / 60);
        const int s = sd::floorToInt(std::fmod(counttimer, 60.0f));
        tk::setLabel(UITimer, sd::cat(m, ":", s));
        counttimer -= 1;
        invoke("countdownimer", 1.0f);
    } else {
        tk::setLabel(UITimer, "GameOver...!");
    }
}
