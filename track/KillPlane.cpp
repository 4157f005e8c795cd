/*
 * Compares two heights on each physics step and calls caughtFall on every step the active car is
 * lower.
 */
#include "track/KillPlane.h"

#include "track/GameTriggers.h"

SD_REGISTER(KillPlane)

void KillPlane::fixedUpdate() {
    GameTriggers* car = GameTriggers::instance.get();
    if (!car || !car->gameObject().activeInHierarchy()) return;
    if (car->transform().position().y < position_.of(gameObject()).y) car->caughtFall();
}
