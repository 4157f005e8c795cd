#pragma once
// The garage screen's UI references (`garageset.Selection_UI`), set in the scene. Some are
// kept for the layout and not used by the garage (noted).
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/Scenes.h"

struct Selection_Elements11 {
    sd::Ref<sd::GameObject> LoadingScreen;  // not used: the garage has its own
    Scenes NextScene = Scenes::TK_LevelSelection;  // opened by CarSelection1
    sd::Ref<sd::Image> Speed_Bar, Grip_Bar, Handling_Bar, Acceleration_Bar;
    sd::Ref<sd::Button> PlayBtn;                 // shown for an owned car
    sd::Ref<sd::GameObject> NextBtn, PrevBtn;    // not used: the arrows are button1 / prebutton
    sd::Ref<sd::Button> BuyButton;               // buy with coins
    sd::Ref<sd::Button> Select;                  // not used
    sd::Ref<sd::Button> testdrive;               // test drive after a rewarded video
    sd::Ref<sd::Text> playerPrice;
    sd::Ref<sd::GameObject> priceObject;         // shown for a locked car

    static void describe(sd::Describe<Selection_Elements11>& d) {
        d.field("LoadingScreen", &Selection_Elements11::LoadingScreen)
            .field("NextScene", &Selection_Elements11::NextScene)
            .field("Speed_Bar", &Selection_Elements11::Speed_Bar)
            .field("Grip_Bar", &Selection_Elements11::Grip_Bar)
            .field("Handling_Bar", &Selection_Elements11::Handling_Bar)
            .field("Acceleration_Bar", &Selection_Elements11::Acceleration_Bar)
            .field("PlayBtn", &Selection_Elements11::PlayBtn)
            .field("NextBtn", &Selection_Elements11::NextBtn)
            .field("PrevBtn", &Selection_Elements11::PrevBtn)
            .field("BuyButton", &Selection_Elements11::BuyButton)
            .field("Select", &Selection_Elements11::Select)
            .field("testdrive", &Selection_Elements11::testdrive)
            .field("playerPrice", &Selection_Elements11::playerPrice)
            .field("priceObject", &Selection_Elements11::priceObject);
    }
};
