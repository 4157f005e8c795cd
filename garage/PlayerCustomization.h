#pragma once
// On every car model: shows the tyre set, spoiler and paint stored for the car's `playerID`.
// When the car is enabled it shows its stored tyres and paint, and in a gameplay scene
// (`gamePlay`) its stored spoiler as well. The garage's customization panel drives it while
// the player previews and buys tyres.
//
// Lists are by item ID; ID 0 is the default item (`tyresModels[0]` the stock set, shown by the
// car's TyreManager; `allSpoiler[0]` no spoiler). A stored ID outside a list shows item 0,
// with a warning.
#include <vector>

#include "garage/TyreManager.h"
#include "platform/core/Engine.h"

class PlayerCustomization : public sd::Behaviour {
    SD_COMPONENT(PlayerCustomization, sd::Behaviour)
  public:
    // The car component that woke last; the customization panel works on it.
    static inline sd::Ref<PlayerCustomization> instance;

    int playerID = 0;
    sd::Color defaultColor = sd::Color::white();  // the car's own colour (colour 0)
    std::vector<sd::Ref<sd::GameObject>> tyresModels;
    std::vector<sd::Ref<sd::GameObject>> spoilerModels;  // kept for the layout; allSpoiler is used
    int activeTyresID = 0;
    bool defaultTyres = true;
    sd::Ref<TyreManager> _defaultModel;
    bool gamePlay = false;
    std::vector<sd::Ref<sd::GameObject>> allSpoiler;

    void awake() override;
    void onEnable() override;

    void checkTyres();
    void updateTyres();
    void buyTyres();
    void checkSpolier();
    // Paints the car's body with its stored colour ("PlayerColor" + playerID; 0 = its own
    // colour). The car's copies share their template's body materials, so this repaints them.
    void checkColor();

    static void describe(sd::Describe<PlayerCustomization>& d) {
        d.field("playerID", &PlayerCustomization::playerID)
            .field("defaultColor", &PlayerCustomization::defaultColor)
            .field("tyresModels", &PlayerCustomization::tyresModels)
            .field("spoilerModels", &PlayerCustomization::spoilerModels)
            .field("activeTyresID", &PlayerCustomization::activeTyresID)
            .field("defaultTyres", &PlayerCustomization::defaultTyres)
            .field("_defaultModel", &PlayerCustomization::_defaultModel)
            .field("gamePlay", &PlayerCustomization::gamePlay)
            .field("allSpoiler", &PlayerCustomization::allSpoiler)
            .op("checkTyres", &PlayerCustomization::checkTyres)
            .op("updateTyres", &PlayerCustomization::updateTyres)
            .op("buyTyres", &PlayerCustomization::buyTyres)
            .op("checkSpolier", &PlayerCustomization::checkSpolier)
            .op("checkColor", &PlayerCustomization::checkColor);
    }

  private:
    // Hides entries 1.. of LIST and shows entry ID (when it exists).
    static void showOnly(const std::vector<sd::Ref<sd::GameObject>>& list, int id);
};
