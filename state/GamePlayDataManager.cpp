/*
 * Notifies subscribed labels at start and on each updateCash call.
 */
#include "state/GamePlayDataManager.h"

SD_REGISTER(GamePlayDataManager)

void GamePlayDataManager::updateCash() { onPurchaseCar.raise(cash); }

void GamePlayDataManager::start() { updateCash(); }
