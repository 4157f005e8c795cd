/*
 * Waits four seconds after start, then turns on the driving canvas, removes its own game object
 * and switches on the police sound held by the countdown timer.
 */
#include "play/Customs.h"

#include "platform/base/Log.h"
#include "play/Countdown_Timer.h"
#include "play/Gamplay.h"
#include "play/Show.h"

SD_REGISTER(Customs)

void Customs::start() {
    gameplay = sd::Ref<Gamplay>(engine().findObjectOfType<Gamplay>());
    invoke("cutscene", 4.0f);
}

void Customs::cutscene() {
    if (gameplay) tk::setActive(gameplay->rcc_canvas, true);
    engine().destroy(gameObject());
    if (auto* timer = engine().findObjectOfType<Countdown_Timer>(true))
        tk::setActive(timer->police_sound, true);
    sd::logInfo("123");
}
