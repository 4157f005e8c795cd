/*
 * Takes two steps of 0.1 off a bar image for each ram by the object tagged "Player" and calls bust
 * once when the bar reads zero. bust stops the countdown, stores the reward and schedules the
 * car's removal.
 */
#include "track/Health_freemode.h"

#include "platform/prefs/PreferenceStore.h"
#include "play/Countdown_Timer.h"
#include "play/Gamplay.h"
#include "play/Show.h"
#include "play/Wallet.h"

SD_REGISTER(Health_freemode)

void Health_freemode::onCollisionEnter(const sd::Collision& c) {
    sd::Image* bar = Health.get();
    if (!bar) return;
    if (c.gameObject && c.gameObject->compareTag("Player")) {
        bar->setFillAmount(bar->fillAmount() - 0.1f);
        bar->setFillAmount(bar->fillAmount() - 0.1f);
    }
    if (bar->fillAmount() == 0 && !dead) bust();
}

void Health_freemode::bust() {
    // Blocks a second payout while the car waits out its half second before removal.
    dead = true;
    sd::Engine& e = engine();
    if (Gamplay* g = e.findObjectOfType<Gamplay>()) {
        tk::setActive(g->hide_Volumeon, false);
        tk::setActive(g->hide_Volumeoff, false);
    }
    Countdown_Timer* timer = e.findObjectOfType<Countdown_Timer>(true);
    // Without a timer in the scene the timer calls are skipped, but the reward is still paid.
    if (timer) {
        timer->setEnabled(false);
        timer->busted();
        timer->timerunnig = false;
        timer->timer_txt();
    }
    e.destroy(gameObject(), 0.5f);
    auto& prefs = e.prefs();
    prefs.setInt("GoldAmount", tk::addAmounts(prefs.getInt("GoldAmount"), 1000, "GoldAmount"));
    // Runs after the reward is stored, so mission_particle already finds the new "GoldAmount" in
    // the preferences.
    if (timer) {
        timer->mission_particle();
        tk::setActive(timer->police_sound, false);
    }
}
