/*
 * Lights the next star, then calls up to two more cars through Gamplay, one at once and one five
 * seconds later, adding each to activecars.
 */
#include "police/PoliceStars.h"

#include <algorithm>

#include "play/Gamplay.h"
#include "play/Show.h"

SD_REGISTER(PoliceStars)

void PoliceStars::start() { game = sd::Ref<Gamplay>(engine().findObjectOfType<Gamplay>()); }

void PoliceStars::StarUpdate() {
    starNum = std::clamp(starNum + 1, 0, 4);
    // The index stops at 4, and a shorter Stars list simply lights nothing.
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
    game->SpawnPoliceCar();
    activecars.push_back(game->SpawnedCar);
}
