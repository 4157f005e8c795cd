/*
 * Puts one car from the roster on the display point when the component starts, then switches off
 * driving and sound on the new copy. The choice is read once, so a later change to "carnum" shows
 * only when start runs again.
 */
#include "garage/CarShowcase.h"

#include "garage/PlayerCustomization.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"

SD_REGISTER(CarShowcase)

void CarShowcase::start() {
    int carnum = engine().prefs().getInt("carnum");
    if (carnum < 0 || static_cast<size_t>(carnum) >= cars.size() || !cars[static_cast<size_t>(carnum)]) {
        sd::logWarning(sd::cat("CarShowcase: car ", carnum, " is not one of the ", cars.size(), " cars; showing car 0"));
        carnum = 0;
    }
    // Car 0 is the last resort: if its slot is empty too, or no point is set, nothing is
    // displayed.
    sd::GameObject* tmpl = cars.empty() ? nullptr : cars[static_cast<size_t>(carnum)].get();
    sd::GameObject* at = point.get();
    if (!tmpl || !at) return;
    sd::GameObject& copy = engine().instantiate(*tmpl, at->transform().position(), at->transform().rotation());
    shown = sd::Ref<sd::GameObject>(copy);
    if (auto* car = copy.getComponent<sd::CarController>()) car->canControl = false;
    if (sd::GameObject* audio = copy.findChild("All Audio Sources")) audio->setActive(false);
    if (auto* parts = copy.getComponent<PlayerCustomization>()) parts->checkSpolier();
}
