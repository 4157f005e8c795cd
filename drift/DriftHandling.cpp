/*
 * Swaps the shared car settings to the drift profile on enable and puts the saved profile back on
 * disable.
 */
#include "drift/DriftHandling.h"

#include "platform/car/CarComponents.h"

SD_REGISTER(DriftHandling)

void DriftHandling::onEnable() {
    auto& settings = engine().service<sd::CarSystem>().settings;
    // Saved only on the first enable; a repeat would otherwise store Drift itself as the profile
    // to restore.
    if (!applied_) previous_ = settings.behavior;
    settings.behavior = sd::car::HandlingProfile::Drift;
    applied_ = true;
}

void DriftHandling::onDisable() {
    if (!applied_) return;
    engine().service<sd::CarSystem>().settings.behavior = previous_;
    applied_ = false;
}
