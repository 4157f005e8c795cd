/*
 * Counts down in steps that Mytime schedules one at a time, each showing the time and invoking the
 * next. Enabling sets the full length and runs the first step; at zero the chain ends, and the
 * failure panel opens if timerunnig is set. The other operations switch scene objects on and off.
 */
#include "play/Countdown_Timer.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/ToInt.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"

SD_REGISTER(Countdown_Timer)

void Countdown_Timer::onEnable() {
    time_remaining = countstartvalue;
    sd::logInfo(sd::cat(time_remaining, "get time"));
    // A countdown left over from an earlier enable never runs beside the new one.
    cancelInvoke("Mytime");
    Mytime();
}

void Countdown_Timer::onDisable() { cancelInvoke("Mytime"); }

void Countdown_Timer::Mytime() {
    if (time_remaining > 0) {
        const int m = sd::floorToInt(time_remaining / 60);
        const int s = sd::floorToInt(std::fmod(time_remaining, 60.0f));
        // The label shows the value before this step: at 239 it reads 03:59, and 238 is kept for
        // the next run.
        time_remaining -= 1;
        tk::setLabel(timer, sd::cat("0", m, ":", s));
        invoke("Mytime", 1.0f);
    } else if (timerunnig) {
        tk::setActive(lvlfailed, true);
        tk::setActive(timertxt, false);
        tk::setActive(police_sound, false);
    }
}

void Countdown_Timer::timer_txt() { tk::setActive(timertxt, false); }

void Countdown_Timer::busted() { tk::setActive(busted_car, true); }

void Countdown_Timer::mission_particle() {
    tk::setActive(mission_circle, true);
    tk::setActive(speedycam, true);
}

void Countdown_Timer::continue_game() {
    engine().time().timeScale = 1;
    tk::setActive(busted_car, false);
    tk::setActive(mini_map, false);
    tk::setActive(cruser, false);
    // Only a stored mode of 2 swaps the mission circle for the police mission.
    if (engine().prefs().getInt("mode") == 2) {
        tk::setActive(mission_circle, false);
        tk::setActive(police_mission, true);
    }
}
