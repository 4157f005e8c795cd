/*
 * Lets the player try items on the displayed car, then store or buy them. A tab choice turns on
 * one camera flag, which the per-frame update follows. Picking an item shows it at once and
 * remembers its id, here or on the car; the matching buy method works on that id, so a pick comes
 * before a purchase. Choices and ownership live in the preferences and coins in the save data, and
 * the price labels are rebuilt from the preferences.
 */
#include "garage/TK_Customization.h"

#include "garage/CameraPose.h"
#include "garage/CarPaint.h"
#include "garage/PlayerCustomization.h"
#include "garage/TK_PlayerSelection.h"
#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "state/PrefKeys.h"
#include "state/TK_SaveData.h"

SD_REGISTER(TK_Customization)

namespace {
bool owned(const sd::PreferenceStore& prefs, const char* key, int id) { return prefs.getInt(prefKey(key, id)) == 2; }

// Accepts 0 to count - 1: with 5 items, 4 passes while 5 and -1 are logged and refused.
bool inList(int id, size_t count, const char* what) {
    if (id >= 0 && static_cast<size_t>(id) < count) return true;
    sd::logWarning(sd::cat("TK_Customization: no ", what, " ", id, " (", count, " in the list); ignored"));
    return false;
}
}  // namespace

// The index comes from the selection screen but is used on this panel's own Players, so both lists
// need the same car order. Without a screen the index is -1, which fails the range test and ends
// in the warning.
const std::vector<sd::MaterialPtr>& TK_Customization::paint() {
    // Static because the method returns a reference, which must outlive the call.
    static const std::vector<sd::MaterialPtr> none;
    TK_PlayerSelection* screen = TK_PlayerSelection::instance.get();
    const int i = screen ? screen->current : -1;
    if (i >= 0 && static_cast<size_t>(i) < Players.size()) return Players[static_cast<size_t>(i)].playerMat;
    sd::logWarning(sd::cat("TK_Customization: no paint materials for car ", i));
    return none;
}

int TK_Customization::playerID() const {
    PlayerCustomization* car = PlayerCustomization::instance.get();
    return car ? car->playerID : 0;
}

// Writing all three flags together keeps the tabs exclusive, as update would otherwise ease
// towards two poses in one frame. The colour and tyre buy buttons go because they belong to the
// item picked before the switch.
void TK_Customization::selectTab(bool color, bool tyre, bool spoilerTab) {
    colorPosition = color;
    tyrePosition = tyre;
    spoilerPosition = spoilerTab;
    tk::setActive(buyTyresBtn, false);
    tk::setActive(buyColorsBtn, false);
}

void TK_Customization::colors() { selectTab(true, false, false); }
void TK_Customization::tyres() { selectTab(false, true, false); }
void TK_Customization::spoiler() { selectTab(false, false, true); }
void TK_Customization::engines() { selectTab(false, false, true); }

// The car's colour and spoiler list have to be taken over before checkSpolier runs, since it shows
// the stored spoiler out of allSpoilers. The panel opens on the colour tab with price labels
// matching the preferences.
void TK_Customization::onEnable() {
    colors();
    if (PlayerCustomization* car = PlayerCustomization::instance.get()) {
        if (sd::Image* swatch = defaultColor.get()) swatch->color = car->defaultColor;
        // Entry 0 differs from car to car, so picking colour 0, or having it stored, paints the
        // car's own colour.
        if (!allColors.empty()) allColors[0] = car->defaultColor;
        allSpoilers = car->allSpoiler;  // the display copy of the car on show now
    }
    tk::setActive(buyColorsBtn, false);
    tk::setActive(buyTyresBtn, false);
    isColorPurchased();
    isTyrePurchased();
    onStart();
    checkSpolier();
}

void TK_Customization::onDisable() {
    // Hands the camera back: TK_PlayerSelection::update eases it to the default pose once this is
    // set.
    if (TK_PlayerSelection* screen = TK_PlayerSelection::instance.get()) screen->defaultPosition = true;
}

void TK_Customization::refreshPrices(const std::vector<sd::Ref<sd::GameObject>>& buttons, const char* purchaseKey) {
    // Item 0 is free and has no price to show. With 4 buttons, 1 to 3 are relabelled.
    for (size_t i = 1; i < buttons.size(); ++i) {
        sd::GameObject* b = buttons[i].get();
        sd::GameObject* priceObj = b ? b->child(0) : nullptr;
        if (sd::Text* t = tk::labelOf(priceObj))
            t->text = owned(engine().prefs(), purchaseKey, static_cast<int>(i)) ? "Purchased" : "Price:100";
    }
}

void TK_Customization::isColorPurchased() { refreshPrices(UI_ColorsObj, "colorPurchased"); }
void TK_Customization::isTyrePurchased() { refreshPrices(UI_TyresObj, "tyrePurchased"); }
void TK_Customization::isSpoilerPurchased() { refreshPrices(UI_SpoilerObj, "spoilerPurchased"); }

void TK_Customization::paintWith(int colorId) {
    if (colorId < 0 || static_cast<size_t>(colorId) >= allColors.size()) return;
    garage::applyPaint(paint(), allColors[static_cast<size_t>(colorId)]);
}

// An unowned colour is painted but not stored, and that lets backBtn undo it. activeColorID is set
// either way, as buyColor reads it. Picking unowned colour 3 shows the buy button and leaves
// PlayerColor alone.
void TK_Customization::updateColor(int id) {
    playBtnSound();
    if (!inList(id, allColors.size(), "colour")) return;
    auto& prefs = engine().prefs();
    if (id == 0 || owned(prefs, "colorPurchased", id)) {
        tk::setActive(buyColorsBtn, false);
        prefs.setInt(prefKey("PlayerColor", playerID()), id);
    } else {
        tk::setActive(buyColorsBtn, true);
    }
    paintWith(id);
    activeColorID = id;
}

void TK_Customization::updateTyres(int id) {
    playBtnSound();
    PlayerCustomization* car = PlayerCustomization::instance.get();
    if (!car || !inList(id, car->tyresModels.size(), "tyre set")) return;
    car->defaultTyres = id == 0;
    car->activeTyresID = id;
    car->updateTyres();
    auto& prefs = engine().prefs();
    if (id == 0 || owned(prefs, "tyrePurchased", id)) {
        tk::setActive(buyTyresBtn, false);
        prefs.setInt(prefKey("PlayerTyres", car->playerID), id);
    } else {
        tk::setActive(buyTyresBtn, true);
    }
}

void TK_Customization::updateSpoiler(int id) {
    playBtnSound();
    allBuyBtns();
    if (!inList(id, allSpoilers.size(), "spoiler")) return;
    auto& prefs = engine().prefs();
    if (id == 0 || owned(prefs, "spoilerPurchased", id)) {
        tk::setActive(buySpoilerBtn, false);
        prefs.setInt(prefKey("PlayerSpoiler", playerID()), id);
    } else {
        tk::setActive(buySpoilerBtn, true);
    }
    // Hiding the whole list first leaves just the picked spoiler visible, whichever one was shown
    // before.
    for (auto& s : allSpoilers) tk::setActive(s, false);
    tk::setActive(allSpoilers[static_cast<size_t>(id)], true);
    activeSpoilerID = id;
}

// Only tests the wallet; the buy methods take the coins themselves afterwards. 100 coins are
// enough, 99 bring up the popup.
bool TK_Customization::pay() {
    TK_SaveData& save = TK_SaveData::Instance();
    if (save.Coins() < kPrice) {
        tk::setActive(insufficentCash, true);
        return false;
    }
    return true;
}

void TK_Customization::buyColor() {
    if (!pay()) return;
    paintWith(activeColorID);
    auto& prefs = engine().prefs();
    prefs.setInt(prefKey("PlayerColor", playerID()), activeColorID);
    TK_SaveData::Instance().Coins(TK_SaveData::Instance().Coins() - kPrice);
    prefs.setInt(prefKey("colorPurchased", activeColorID), 2);
    tk::setActive(buyColorsBtn, false);
    tk::setActive(successfullyPurchased, true);
    // Has to follow the write of the 2 above, since the labels are built from the preferences.
    isColorPurchased();
}

void TK_Customization::buyTyres() {
    if (!pay()) return;
    if (PlayerCustomization* car = PlayerCustomization::instance.get()) car->buyTyres();
    TK_SaveData::Instance().Coins(TK_SaveData::Instance().Coins() - kPrice);
    tk::setActive(buyTyresBtn, false);
    tk::setActive(successfullyPurchased, true);
    isTyrePurchased();
}

void TK_Customization::buySpoiler() {
    if (!pay()) return;
    auto& prefs = engine().prefs();
    prefs.setInt(prefKey("PlayerSpoiler", playerID()), activeSpoilerID);
    TK_SaveData::Instance().Coins(TK_SaveData::Instance().Coins() - kPrice);
    prefs.setInt(prefKey("spoilerPurchased", activeSpoilerID), 2);
    tk::setActive(buySpoilerBtn, false);
    tk::setActive(successfullyPurchased, true);
    isSpoilerPurchased();
}

void TK_Customization::checkSpolier() {
    const int s = garage::storedItem(engine().prefs(), prefKey("PlayerSpoiler", playerID()), allSpoilers.size(),
                                     "TK_Customization");
    for (size_t i = 1; i < allSpoilers.size(); ++i) tk::setActive(allSpoilers[i], false);
    // The size test matters for a car with no spoilers: the index then has no entry to point at.
    if (static_cast<size_t>(s) < allSpoilers.size()) tk::setActive(allSpoilers[static_cast<size_t>(s)], true);
}

void TK_Customization::allBuyBtns() {
    tk::setActive(buyColorsBtn, false);
    tk::setActive(buyTyresBtn, false);
    tk::setActive(buySpoilerBtn, false);
}

void TK_Customization::onStart() {
    tk::setActive(colorBar, true);
    tk::setActive(tyreBar, false);
}

void TK_Customization::backBtn() {
    playBtnSound();
    // Reads the stored colour rather than activeColorID, which may hold an unbought preview.
    const int stored = garage::storedItem(engine().prefs(), prefKey("PlayerColor", playerID()), allColors.size(),
                                          "TK_Customization");
    paintWith(stored);
    if (TK_PlayerSelection* screen = TK_PlayerSelection::instance.get()) screen->backtoPlayerSelection.invoke();
    if (PlayerCustomization* car = PlayerCustomization::instance.get()) car->checkTyres();
    checkSpolier();
}

void TK_Customization::updateCameraPosition(sd::Ref<sd::GameObject> pose) {
    TK_PlayerSelection* screen = TK_PlayerSelection::instance.get();
    if (screen) garage::easeCamera(screen->mainCamera, pose, engine().time().timeScale);
}

void TK_Customization::playBtnSound() { tk::playClickSound(engine()); }

void TK_Customization::update() {
    if (colorPosition) updateCameraPosition(cameraColorPosition);
    if (tyrePosition) updateCameraPosition(cameraTyrePosition);
    if (spoilerPosition) updateCameraPosition(cameraEnginePosition);
}
