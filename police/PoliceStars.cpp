/*
 * Each takedown raises the star level and, while the list of cars is short, asks Gamplay for one
 * car at once and another five seconds later.
 */
#include "police/PoliceStars.h"

#include <algorithm>

#include "play/Gamplay.h"
#include "play/Show.h"

SD_REGISTER(PoliceStars)

void PoliceStars::start() { game = sd::Ref<Gamplay>(engine().findObjectOfType<Gamplay>()); }

void PoliceStars::forgetCar(const sd::GameObject& car) {
    auto it = std::find_if(activecars.begin(), activecars.end(),
                           [&car](const sd::Ref<sd::GameObject>& g) { return g.get() == &car; });
    if (it != activecars.end()) activecars.erase(it);
}

void PoliceStars::StarUpdate() {
    // Raised before it is used as an index: from 0 the first takedown lights Stars[1], and from 4
    // on the level stays at 4.
    starNum = std::clamp(starNum + 1, 0, 4);
    if (starNum < static_cast<int>(Stars.size())) tk::setActive(Stars[starNum], true);
    // The car being taken down still counts here.
    if (activecars.size() <= 3) {
        callForBackup();
        invoke("Spawn", 5.0f);
    }
}

void PoliceStars::Spawn() { callForBackup(); }

void PoliceStars::callForBackup() {
    if (!game) return;
    // Must come first, as the new car is then read from SpawnedCar.
    game->SpawnPoliceCar();
    activecars.push_back(game->SpawnedCar);
}
