/*
 * Resets a car to its stock wheels in two passes, so an object in both lists ends visible.
 */
#include "garage/TyreManager.h"

#include "play/Show.h"

SD_REGISTER(TyreManager)

void TyreManager::awake() { instance = sd::Ref<TyreManager>(this); }

void TyreManager::onEnable() {
    if (!GAMEPLAY) resetyres();
}

void TyreManager::resetyres() {
    for (auto& t : OtherTyres) tk::setActive(t, false);
    for (auto& t : thisModelTyres) tk::setActive(t, true);
}
