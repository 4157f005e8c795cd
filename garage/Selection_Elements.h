#pragma once
// The UI references of a TK car selection screen (`TK_PlayerSelection`, `playerSelection11`),
// set in the scene. An empty reference is skipped.
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

struct Selection_Elements {
    sd::Ref<sd::GameObject> LoadingScreen;  // raised before a scene change
    sd::Ref<sd::Image> Speed_Bar, Handling_Bar, Acceleration_Bar;
    sd::Ref<sd::Button> PlayBtn;               // shown for an owned car
    sd::Ref<sd::GameObject> NextBtn, PrevBtn;  // shown or hidden by the place in the roster
    sd::Ref<sd::Button> BuyButton;             // buy with coins
    sd::Ref<sd::Button> buywithGems;
    sd::Ref<sd::Button> buywithWatchVideo;
    sd::Ref<sd::Text> playerPrice;
    sd::Ref<sd::GameObject> priceObject;       // shown for a locked car
    sd::Ref<sd::GameObject> customizedButton;  // opens the customization panel; owned cars only

    static void describe(sd::Describe<Selection_Elements>& d) {
        d.field("LoadingScreen", &Selection_Elements::LoadingScreen)
            .field("Speed_Bar", &Selection_Elements::Speed_Bar)
            .field("Handling_Bar", &Selection_Elements::Handling_Bar)
            .field("Acceleration_Bar", &Selection_Elements::Acceleration_Bar)
            .field("PlayBtn", &Selection_Elements::PlayBtn)
            .field("NextBtn", &Selection_Elements::NextBtn)
            .field("PrevBtn", &Selection_Elements::PrevBtn)
            .field("BuyButton", &Selection_Elements::BuyButton)
            .field("buywithGems", &Selection_Elements::buywithGems)
            .field("buywithWatchVideo", &Selection_Elements::buywithWatchVideo)
            .field("playerPrice", &Selection_Elements::playerPrice)
            .field("priceObject", &Selection_Elements::priceObject)
            .field("customizedButton", &Selection_Elements::customizedButton);
    }
};
