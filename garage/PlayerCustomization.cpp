/*
 * Turns the item IDs stored for a car into visible parts and paint. The check methods read the
 * store, while updateTyres shows activeTyresID without saving it and buyTyres shows and saves it,
 * so the ID must be set before either call.
 */
#include "garage/PlayerCustomization.h"

#include "garage/CarPaint.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "state/PrefKeys.h"

SD_REGISTER(PlayerCustomization)

void PlayerCustomization::awake() { instance = sd::Ref<PlayerCustomization>(this); }

void PlayerCustomization::onEnable() {
    checkTyres();
    if (gamePlay) checkSpolier();
    checkColor();
}

void PlayerCustomization::showOnly(const std::vector<sd::Ref<sd::GameObject>>& list, int id) {
    // Entry 0 is never hidden here. With four entries and ID 2, entries 1 and 3 go off, 2 goes on
    // and 0 keeps its state.
    for (size_t i = 1; i < list.size(); ++i) tk::setActive(list[i], false);
    if (id >= 0 && static_cast<size_t>(id) < list.size()) tk::setActive(list[static_cast<size_t>(id)], true);
}

void PlayerCustomization::checkTyres() {
    const int t = garage::storedItem(engine().prefs(), prefKey("PlayerTyres", playerID), tyresModels.size(),
                                     name());
    showOnly(tyresModels, t);
    if (t == 0)
        if (TyreManager* m = _defaultModel.get()) m->resetyres();
}

void PlayerCustomization::updateTyres() {
    showOnly(tyresModels, activeTyresID);
    if (defaultTyres)
        if (TyreManager* m = _defaultModel.get()) m->resetyres();
}

void PlayerCustomization::buyTyres() {
    showOnly(tyresModels, activeTyresID);
    auto& prefs = engine().prefs();
    prefs.setInt(prefKey("PlayerTyres", playerID), activeTyresID);
    // This key holds the tyre ID but no playerID, so the mark is shared by all cars; the key above
    // is for this car alone.
    prefs.setInt(prefKey("tyrePurchased", activeTyresID), 2);
}

void PlayerCustomization::checkSpolier() {
    const int s = garage::storedItem(engine().prefs(), prefKey("PlayerSpoiler", playerID), allSpoiler.size(),
                                     name());
    showOnly(allSpoiler, s);
}

void PlayerCustomization::checkColor() {
    const auto& colors = garage::paintColors();
    const int c = garage::storedItem(engine().prefs(), prefKey("PlayerColor", playerID), colors.size(), name());
    const auto materials = garage::paintMaterials(gameObject());
    // Colour 0 takes the car's own defaultColor, not the first palette entry.
    garage::applyPaint(materials, c == 0 ? defaultColor : colors[static_cast<size_t>(c)]);
}
