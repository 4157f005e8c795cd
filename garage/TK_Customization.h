#pragma once
// The customization panel of the garage: colour, tyre and spoiler tabs acting on the car on
// display. Choosing an item previews it on the car; an owned item (or item 0, the default) is
// also stored for the car, an unowned one shows the tab's buy button (100 coins). Ownership is
// global: an item bought once may be fitted to every car. Leaving the panel by its back button
// puts back the stored choices, so unbought previews never stick. The camera eases to a pose
// for each tab.
//
// The car on display: `TK_PlayerSelection.instance->current` picks the paint materials,
// `PlayerCustomization::instance` (the car that woke last) gives the playerID, tyres and
// spoilers. `allSpoilers` is taken from that car each time the panel opens, since the garage
// shows a fresh copy of each car.
#include <vector>

#include "garage/playerStats.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

class PlayerCustomization;

class TK_Customization : public sd::Behaviour {
    SD_COMPONENT(TK_Customization, sd::Behaviour)
  public:
    static constexpr int kPrice = 100;

    sd::Ref<sd::Image> defaultColor;  // swatch of colour 0, tinted with the car's own colour
    std::vector<sd::Color> allColors;
    std::vector<sd::Ref<sd::GameObject>> UI_ColorsObj;  // one button per colour; child 0 its price text
    std::vector<sd::Ref<sd::GameObject>> UI_TyresObj;
    std::vector<sd::Ref<sd::GameObject>> allSpoilers;
    std::vector<sd::Ref<sd::GameObject>> UI_SpoilerObj;
    std::vector<playerStats> Players;
    sd::Ref<sd::GameObject> insufficentCash;
    sd::Ref<sd::GameObject> successfullyPurchased;
    sd::Ref<sd::GameObject> buyColorsBtn, buyTyresBtn, buySpoilerBtn;
    sd::Ref<sd::GameObject> colorBar, tyreBar;
    sd::Ref<sd::GameObject> cameraColorPosition, cameraTyrePosition, cameraEnginePosition;
    bool colorPosition = false, tyrePosition = false, spoilerPosition = false;
    int activeColorID = 0, activeSpoilerID = 0;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void colors();
    void tyres();
    void spoiler();
    void engines();
    void updateColor(int id);
    void updateTyres(int id);
    void updateSpoiler(int id);
    void buyColor();
    void buyTyres();
    void buySpoiler();
    void isColorPurchased();
    void isTyrePurchased();
    void isSpoilerPurchased();
    void checkSpolier();
    void allBuyBtns();
    void onStart();
    void backBtn();
    void updateCameraPosition(sd::Ref<sd::GameObject> pose);
    void playBtnSound();

    static void describe(sd::Describe<TK_Customization>& d) {
        d.field("defaultColor", &TK_Customization::defaultColor)
            .field("allColors", &TK_Customization::allColors)
            .field("UI_ColorsObj", &TK_Customization::UI_ColorsObj)
            .field("UI_TyresObj", &TK_Customization::UI_TyresObj)
            .field("allSpoilers", &TK_Customization::allSpoilers)
            .field("UI_SpoilerObj", &TK_Customization::UI_SpoilerObj)
            .field("Players", &TK_Customization::Players)
            .field("insufficentCash", &TK_Customization::insufficentCash)
            .field("successfullyPurchased", &TK_Customization::successfullyPurchased)
            .field("buyColorsBtn", &TK_Customization::buyColorsBtn)
            .field("buyTyresBtn", &TK_Customization::buyTyresBtn)
            .field("buySpoilerBtn", &TK_Customization::buySpoilerBtn)
            .field("colorBar", &TK_Customization::colorBar)
            .field("tyreBar", &TK_Customization::tyreBar)
            .field("cameraColorPosition", &TK_Customization::cameraColorPosition)
            .field("cameraTyrePosition", &TK_Customization::cameraTyrePosition)
            .field("cameraEnginePosition", &TK_Customization::cameraEnginePosition)
            .field("colorPosition", &TK_Customization::colorPosition)
            .field("tyrePosition", &TK_Customization::tyrePosition)
            .field("spoilerPosition", &TK_Customization::spoilerPosition)
            .field("activeColorID", &TK_Customization::activeColorID)
            .field("activeSpoilerID", &TK_Customization::activeSpoilerID)
            .op("colors", &TK_Customization::colors)
            .op("tyres", &TK_Customization::tyres)
            .op("spoiler", &TK_Customization::spoiler)
            .op("engines", &TK_Customization::engines)
            .op("updateColor", &TK_Customization::updateColor)
            .op("updateTyres", &TK_Customization::updateTyres)
            .op("updateSpoiler", &TK_Customization::updateSpoiler)
            .op("buyColor", &TK_Customization::buyColor)
            .op("buyTyres", &TK_Customization::buyTyres)
            .op("buySpoiler", &TK_Customization::buySpoiler)
            .op("isColorPurchased", &TK_Customization::isColorPurchased)
            .op("isTyrePurchased", &TK_Customization::isTyrePurchased)
            .op("isSpoilerPurchased", &TK_Customization::isSpoilerPurchased)
            .op("checkSpolier", &TK_Customization::checkSpolier)
            .op("allBuyBtns", &TK_Customization::allBuyBtns)
            .op("onStart", &TK_Customization::onStart)
            .op("backBtn", &TK_Customization::backBtn)
            .op("updateCameraPosition", &TK_Customization::updateCameraPosition)
            .op("playBtnSound", &TK_Customization::playBtnSound);
    }

  private:
    // The displayed car's paint materials; empty (with a warning) when there is none.
    const std::vector<sd::MaterialPtr>& paint();
    int playerID() const;
    void selectTab(bool color, bool tyre, bool spoilerTab);
    void paintWith(int colorId);
    bool pay();  // false (and the popup) when the wallet is short
    void refreshPrices(const std::vector<sd::Ref<sd::GameObject>>& buttons, const char* purchaseKey);
};
