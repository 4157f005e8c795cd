/*
 * Builds the car garage in one pass: the showroom, ten car models, the orbit camera, the browsing
 * screen, the paint, tyre and spoiler shop, the popups and last the wiring. Clicks reach the
 * components by operation name: garageset gets the arrows, coin purchase, test drive and play,
 * TK_PlayerSelection gets back, the gem or video purchase and the way into the shop, and
 * GarageLink gets the show and hide calls. One index runs through everything: entry i of the
 * models, the offers, the shop's paint lists and both components' car lists is the same car. The
 * wiring stands at the end because it takes references to objects built before it.
 */
#include "content/garage/GarageScene.h"

#include <algorithm>
#include <string>

#include "ads/DisableAfterTime.h"
#include "content/Names.h"
#include "content/Stage.h"
#include "content/front/AdMediator.h"
#include "content/front/FrontLook.h"
#include "content/garage/Showroom.h"
#include "content/models/Models.h"
#include "content/tk/Cars.h"
#include "garage/CarPaint.h"
#include "garage/GarageLink.h"
#include "garage/TK_Customization.h"
#include "garage/TK_PlayerSelection.h"
#include "garage/garageset.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/Material.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"
#include "scenery/CameraRotate.h"

namespace content {

using namespace content::front;

namespace {

// What the garage asks for each car: stats, coin price, and the second unlock route offered
// next to coins (gems or a rewarded video) with its gem price. Car 0 is free; car 9 (ID 10)
// is also won by clearing the endless stunt track.
struct Offer {
    // Handling travels in the field named Health of both car lists, and grip reaches only the
    // garage's list.
    int speed, handling, acceleration, grip;
    int coins;
    // At most one of the two is set in a row, because the gem and video buttons share one place on
    // the screen.
    bool gems, video;
    // Zero wherever gems is false.
    int gemPrice;
};
// Row i belongs to the model built with index i and gets player ID i + 1: row 3 is ID 4, for 4500
// coins or 40 gems. The row order, the ten here and the two loops to 10 in buildGarage have to
// change together.
constexpr Offer kOffers[10] = {
    {45, 55, 40, 50, 0, false, false, 0},       {48, 62, 46, 55, 1500, false, true, 0},
    {58, 60, 55, 58, 3000, false, true, 0},     {42, 48, 50, 66, 4500, true, false, 40},
    {64, 70, 62, 60, 6000, true, false, 60},    {72, 52, 80, 57, 8000, true, false, 80},
    {70, 75, 68, 82, 10000, true, false, 100},  {76, 66, 72, 70, 12500, true, false, 120},
    {86, 78, 84, 76, 16000, true, false, 160},  {95, 82, 92, 84, 25000, true, false, 250},
};

// A pose that looks from POS at TARGET.
GameObject& pose(sd::Scene& s, GameObject& parent, const std::string& name, Vec3 pos, Vec3 target) {
    // The direction is TARGET minus POS, so the two must differ: a zero vector gives no direction
    // to look in.
    return at(s, &parent, name, pos, Quat::lookRotation(target - pos));
}

Obj ref(GameObject& g) { return Obj(&g); }
// Wraps an object as the argument of a button's listener; the cast to the reference base picks
// which kind of Value is made.
sd::Value objectArg(GameObject& g) { return sd::Value(static_cast<sd::RefBase>(Obj(&g))); }

// Builds one row of the stats card and returns only the fill, the part that changes later. In the
// 400 wide row the caption spans -195 to 5 and the track 15 to 195, so they never touch.
sd::Image& statBar(sd::Scene& s, GameObject& parent, const std::string& name, float y) {
    GameObject& row = ui::box(s, parent, name, {0, y}, {400, 70});
    sd::Text& caption = ui::label(s, row, "Caption", {-95, 0}, {200, 60}, name, 30, kSubtle);
    caption.alignment = sd::TextAnchor::MiddleLeft;
    GameObject& track = ui::box(s, row, "Track", {105, 0}, {180, 26});
    track.addComponent<sd::Image>().color = Color(0.15f, 0.2f, 0.32f, 1);
    auto& fill = ui::image(s, track, "Fill", {0, 0}, {180, 26}, kAccent);
    // A filled image is cut off by its fill amount and keeps its size, so 0.5 shows 90 of the 180
    // units. It starts at 0 and stays empty until the garage, which gets a reference to it, sets a
    // value.
    fill.imageType = sd::ImageType::Filled;
    fill.fillMethod = sd::FillMethod::Horizontal;
    fill.setFillAmount(0);
    fill.raycastTarget = false;
    return fill;
}

// A popup with a message and an OK button that hides it.
GameObject& popup(sd::Scene& s, GameObject& parent, const std::string& name, const std::string& text,
                  GarageLink* link) {
    GameObject& p = card(s, parent, name, {0, 60}, {900, 300});
    ui::label(s, p, "Text", {0, 50}, {840, 120}, text, 42);
    // The popup passes itself as the argument, so one "hide" operation serves every popup. With a
    // null LINK there is no OK button, and whoever shows the popup must also take it away.
    if (link) ui::goesBack(button(s, p, "OK", {0, -80}, {240, 90}, "OK", nullptr, "", kQuiet)).onClick.add(*link, "hide", objectArg(p));
    p.setActive(false);
    return p;
}

}  // namespace

void buildGarage(sd::Scene& s) {
    addAdMediator(s);
    addSoundManager(s);
    buildShowroom(s);

    // ---- The cars: the ten TK car models, copied onto the display point. -----------------
    std::vector<GameObject*> cars;
    // The position in this list is the car's identity from here on: the wiring below reads cars[i]
    // next to kOffers[i], and the shop's paint lists are filled in the same order.
    for (int i = 0; i < 10; ++i) cars.push_back(&buildCarTemplate(s, i, nullptr));
    const float carY = 0.72f;  // the car's origin above the floor when its wheels stand on it
    GameObject& point = at(s, nullptr, "DisplayPoint", {0, carY, 0}, Quat::euler(0, 25, 0));
    GameObject& point1 = at(s, nullptr, "DisplayPointLong", {0, carY, -0.3f});
    GameObject& target = at(s, nullptr, "CarTarget", {0, 0.55f, 0});

    // ---- Camera: the orbit round the car; the shop's tab poses. ---------------------------
    const Vec3 camPos{-3.9f, 2.2f, 5.6f};
    GameObject& poses = s.create("CameraPoses");
    GameObject& camera = pose(s, poses, "Main Camera", camPos, target.transform().position());
    // The camera borrows pose() for its placement and then leaves the group, so that it stands as
    // a root object while the markers stay under CameraPoses.
    camera.transform().setParent(nullptr);
    camera.tag = "MainCamera";
    camera.addComponent<sd::Camera>().fieldOfView = 55;
    // The start is about 7.0 from the target (offsets -3.9, 1.65 and 5.6), inside the zoom range
    // of 4.5 to 12, and about 14 degrees above it, inside the limit of 50. Moving camPos or the
    // target must keep both true, or the view starts outside its own limits.
    auto& orbit = orbitCamera(camera, target, camPos, 4.5f, 12, 50);
    // The orbit moves the camera itself, so its starting pose is kept in a marker of its own for
    // the selection screen to use as the default.
    GameObject& home = pose(s, poses, "Home", camPos, target.transform().position());
    GameObject& colorPose = pose(s, poses, "Paint", {3.4f, 1.6f, 4.4f}, {0, 0.5f, 0.2f});
    GameObject& tyrePose = pose(s, poses, "Tyres", {-3.3f, 0.75f, 3.0f}, {-0.9f, 0.25f, 1.2f});
    GameObject& spoilerPose = pose(s, poses, "Spoiler", {2.6f, 2.7f, -5.4f}, {0, 0.9f, -1.6f});

    // ---- Screens. -------------------------------------------------------------------------
    GameObject& root = s.create("Garage");
    auto& garage = root.addComponent<garageset>();
    auto& selection = root.addComponent<TK_PlayerSelection>();
    auto& link = root.addComponent<GarageLink>();
    link.orbit = sd::Ref<CameraRotate>(&orbit);

    GameObject& c = ui::canvas(s);
    GameObject& screen = ui::panel(s, c, "GarageScreen", Color::clear());
    walletBar(s, screen);
    ui::label(s, screen, "Title", {0, 470}, {700, 100}, "GARAGE", 76);
    ui::goesBack(button(s, screen, "Back", {-820, -470}, {220, 90}, "Back", &selection, "BackBtn", kQuiet));

    // The name plate: child 0 is the plate of cars 1 to 9, child 1 the special car's.
    GameObject& plate = ui::box(s, screen, "NamePlate", {0, 360}, {760, 130});
    ui::image(s, plate, "Plate", {0, 0}, {760, 130}, Color(0.08f, 0.13f, 0.26f, 0.85f)).raycastTarget = false;
    ui::image(s, plate, "SpecialPlate", {0, 0}, {760, 130}, Color(0.45f, 0.32f, 0.05f, 0.9f)).raycastTarget = false;
    // Added after both plates so that they keep child positions 0 and 1; created earlier, the
    // label would shift them.
    sd::Text& name = ui::label(s, plate, "Name", {0, 0}, {740, 120}, "", 44);
    GameObject& limo = ui::box(s, screen, "SpecialNote", {0, 265}, {1100, 60});
    ui::label(s, limo, "Text", {0, 0}, {1100, 60}, "Clear the endless stunt track to win it", 36, kCoin);
    limo.setActive(false);

    // Stats on the left.
    GameObject& stats = card(s, screen, "Stats", {-735, 60}, {420, 360});
    ui::label(s, stats, "Heading", {0, 135}, {400, 60}, "Performance", 40);
    sd::Image& speedBar = statBar(s, stats, "Speed", 60);
    sd::Image& handlingBar = statBar(s, stats, "Handling", -10);
    sd::Image& accelBar = statBar(s, stats, "Acceleration", -80);
    sd::Image& gripBar = statBar(s, stats, "Grip", -150);

    // Arrows either side of the car.
    sd::Button& prev = button(s, screen, "Previous", {-440, -60}, {110, 150}, "<", &garage, "previouscar");
    sd::Button& next = button(s, screen, "Next", {440, -60}, {110, 150}, ">", &garage, "nextcar");

    // Price and the buttons below the car.
    GameObject& priceBox = ui::box(s, screen, "PricePanel", {0, -240}, {520, 80});
    priceBox.addComponent<sd::Image>().color = Color(0, 0, 0, 0.45f);
    // The price label is the price tag itself: hidden for a car not for sale, shown with the tag.
    sd::Text& price = ui::label(s, priceBox, "PriceTag", {30, 0}, {420, 70}, "", 44, kCoin);
    GameObject& tag = price.gameObject();
    ui::icon(s, tag, "Coin", {-230, 0}, 50, ui::Icon::Coin);
    sd::Button& buy = button(s, screen, "Buy", {-300, -350}, {300, 110}, "Buy", &garage, "buycoins", kAccent);
    sd::Button& drive = button(s, screen, "TestDrive", {40, -350}, {330, 110}, "Test drive", &garage, "testdrive", kButton);
    // This button and the video button below occupy the same rectangle, so only one of them may be
    // visible at a time.
    sd::Button& gems = button(s, screen, "BuyWithGems", {420, -350}, {380, 110}, "", &selection, "buyPlayer", kQuiet);
    ui::icon(s, gems.gameObject(), "Gem", {-120, 0}, 46, ui::Icon::Gem);
    sd::Text& gemPrice = ui::label(s, gems.gameObject(), "GemPrice", {30, 0}, {240, 90}, "", 44, kGem);
    // The gem icon and the price label take the place of the button's own caption, which would
    // otherwise lie under them.
    gems.gameObject().findChild("Text")->setActive(false);
    sd::Button& video = button(s, screen, "WatchVideo", {420, -350}, {380, 110}, "Watch a video: free", &selection,
                               "buyPlayer", kGood);
    // Spans -210 to 210 and so overlaps Buy and Test drive, just as Paint & parts overlaps the gem
    // and video buttons. The buttons for an owned car and those for a locked one cannot be on
    // screen together.
    sd::Button& play = button(s, screen, "Play", {0, -350}, {420, 130}, "DRIVE IT", &garage, "CarSelection1", kAccent);
    GameObject& paintShop =
        button(s, screen, "PaintShop", {600, -350}, {360, 110}, "Paint & parts", &selection, "cutmizationActive", kButton)
            .gameObject();

    // ---- The customization panel over the lower part of the screen. -------------------------
    GameObject& panel = ui::panel(s, c, "Customization", Color::clear(), false);
    auto& shop = panel.addComponent<TK_Customization>();
    walletBar(s, panel);
    GameObject& shelf = card(s, panel, "Shelf", {0, -370}, {1800, 300});
    const char* tabNames[] = {"Paint", "Tyres", "Spoiler"};
    const char* tabOps[] = {"colors", "tyres", "spoiler"};
    std::vector<GameObject*> rows;
    // All three rows have to exist before the first tab is made, because each tab's listeners
    // refer to every row.
    for (int i = 0; i < 3; ++i) {
        GameObject& row = ui::box(s, shelf, std::string(tabNames[i]) + "Row", {0, -10}, {1760, 200});
        rows.push_back(&row);
    }
    for (int i = 0; i < 3; ++i) {
        sd::Button& tab = button(s, panel, std::string(tabNames[i]) + "Tab", {-760.0f + 240.0f * static_cast<float>(i), -170},
                                 {220, 80}, tabNames[i], &shop, tabOps[i], kQuiet);
        // Each tab shows its own row and hides the other two: tab 1 hides the paint row, shows the
        // tyres and hides the spoilers. These listeners come on top of the shop operation the
        // button was created with.
        for (int j = 0; j < 3; ++j) tab.onClick.add(link, j == i ? "show" : "hide", objectArg(*rows[static_cast<size_t>(j)]));
        if (i == 2) tab.onClick.add(shop, "allBuyBtns");
    }
    // An item of a shelf: a swatch or a part's button, WIDTH wide, its price underneath.
    auto itemButton = [&](GameObject& row, const std::string& name, float x, float width, const std::string& caption,
                          Color tint, const char* op, int id) -> GameObject& {
        // Created without a target because the operation needs the item's number, which the next
        // line binds as its argument.
        sd::Button& b = button(s, row, name, {x, 20}, {width, 120}, "", nullptr, "", tint);
        b.onClick.add(shop, op, id);
        // Child 0 is the price text the shop refreshes.
        GameObject& priceLabel = *b.gameObject().findChild("Text");
        priceLabel.name = "Price";
        // The button reaches down to 60 below its centre and the label starts at 68, so the price
        // sits just under it. Within the row the label ends at -92, still inside the row's lower
        // edge at -100.
        priceLabel.getComponent<sd::RectTransform>()->place({0, -90}, {width + 16, 44});
        sd::Text& priceText = *priceLabel.getComponent<sd::Text>();
        priceText.text = id == 0 ? "Free" : "Price:100";
        priceText.fontSize = 24;
        // Has to come after the price label has been set up, since the shop finds the price as
        // child 0 and the caption must not take that place.
        if (!caption.empty()) ui::label(s, b.gameObject(), "Caption", {0, 0}, {width, 60}, caption, 28);
        return b.gameObject();
    };
    // The swatches across the whole shelf, each with room for its price ("Purchased" is the
    // longest) between it and the next.
    const auto& palette = garage::paintColors();
    // The first swatch is centred at -810 and the last at 810. The lower bound of 1 avoids a
    // division by zero for a single colour, and with an empty palette the loop below does not run.
    // A price label is 128 wide, so 13 colours still fit with a step of 135, while 14 would bring
    // it to about 125 and the labels would overlap.
    const float swatchStep = 1620.0f / static_cast<float>(std::max<size_t>(palette.size() - 1, 1));
    for (size_t i = 0; i < palette.size(); ++i) {
        GameObject& b = itemButton(*rows[0], "Color " + std::to_string(i), -810.0f + swatchStep * static_cast<float>(i),
                                   112, i == 0 ? "Own" : "", palette[i], "updateColor", static_cast<int>(i));
        // Pushed in palette order, so an item's place in this list equals the number its click
        // passes to updateColor. The tyre and spoiler lists below keep the same rule.
        shop.UI_ColorsObj.emplace_back(&b);
        // Swatch 0 stands for the car's own paint, so its image is handed over separately from the
        // list.
        if (i == 0) shop.defaultColor = sd::Ref<sd::Image>(b.getComponent<sd::Image>());
    }
    const char* tyreNames[] = {"Stock", "Sport", "Off-road", "Classic"};
    const char* spoilerNames[] = {"None", "Ducktail", "GT wing", "Rally wing"};
    // The numbers 0 to 3 match the "Tyres n" and "Spoiler n" groups on the car models, with 0 the
    // stock wheels or no spoiler. The names above must stay in that order. Centres run from -490
    // to 110, and the 166 wide price labels fit the step of 200.
    for (int i = 0; i < 4; ++i) {
        shop.UI_TyresObj.emplace_back(&itemButton(*rows[1], std::string("Tyres ") + std::to_string(i), -490.0f + 200.0f * i,
                                                  150, tyreNames[i], kButton, "updateTyres", i));
        shop.UI_SpoilerObj.emplace_back(&itemButton(*rows[2], std::string("Spoiler ") + std::to_string(i),
                                                    -490.0f + 200.0f * i, 150, spoilerNames[i], kButton, "updateSpoiler",
                                                    i));
    }
    // Paint is the tab the shop opens on, so only its row starts visible.
    rows[1]->setActive(false);
    rows[2]->setActive(false);
    // The three buy buttons share one rectangle and differ only in the operation they call. All
    // are hidden below, since at the start nothing has been picked, and at most one should be
    // shown at a time.
    shop.buyColorsBtn = ref(button(s, panel, "BuyPaint", {620, -170}, {360, 90}, "Buy for 100", &shop, "buyColor", kAccent).gameObject());
    shop.buyTyresBtn = ref(button(s, panel, "BuyTyres", {620, -170}, {360, 90}, "Buy for 100", &shop, "buyTyres", kAccent).gameObject());
    shop.buySpoilerBtn = ref(button(s, panel, "BuySpoiler", {620, -170}, {360, 90}, "Buy for 100", &shop, "buySpoiler", kAccent).gameObject());
    for (auto* b : {&shop.buyColorsBtn, &shop.buyTyresBtn, &shop.buySpoilerBtn}) (*b)->setActive(false);
    ui::goesBack(button(s, panel, "Done", {820, 470}, {200, 90}, "Done", &shop, "backBtn", kQuiet));
    shop.colorBar = ref(*rows[0]);
    shop.tyreBar = ref(*rows[1]);
    shop.insufficentCash = ref(popup(s, panel, "NotEnoughCoins", "Not enough coins: each item is 100", &link));
    // The purchase's confirmation goes away by itself, so the shelf is free again for the next item.
    GameObject& purchased = popup(s, panel, "Purchased", "Purchased! It is yours for every car.", &link);
    purchased.addComponent<DisableAfterTime>().time = kPurchasedSeconds;
    shop.successfullyPurchased = ref(purchased);
    shop.cameraColorPosition = ref(colorPose);
    shop.cameraTyrePosition = ref(tyrePose);
    shop.cameraEnginePosition = ref(spoilerPose);
    // The same palette, in the same order, that made the swatches, so a swatch's number also finds
    // its colour here.
    shop.allColors = palette;
    // Collects the paint materials of the displayed models themselves, one entry per car in the
    // order of the car list.
    for (GameObject* car : cars) shop.Players.push_back({garage::paintMaterials(*car)});

    // ---- Popups and the loading overlay, over everything. -----------------------------------
    GameObject& notEnough = popup(s, c, "NotEnoughCash", "Not enough coins for this car", nullptr);
    // One overlay serves both the garage and the selection screen, which each get a reference to
    // it.
    GameObject& loading = loadingOverlay(s, c, "Loading", true);

    // ---- Wiring: the garage. -----------------------------------------------------------------
    garage.limotext = ref(limo);
    garage.carname = sd::Ref<sd::Text>(&name);
    garage.notenough = ref(notEnough);
    garage.button1 = sd::Ref<sd::Button>(&next);
    garage.prebutton = sd::Ref<sd::Button>(&prev);
    garage.LoadingScreen = ref(loading);
    garage.Point = ref(point);
    garage.Point1 = ref(point1);
    garage.pricetag = ref(tag);
    auto& ui = garage.Selection_UI;
    ui.NextScene = Scenes::TK_LevelSelection;
    ui.Speed_Bar = sd::Ref<sd::Image>(&speedBar);
    ui.Handling_Bar = sd::Ref<sd::Image>(&handlingBar);
    ui.Acceleration_Bar = sd::Ref<sd::Image>(&accelBar);
    ui.Grip_Bar = sd::Ref<sd::Image>(&gripBar);
    ui.PlayBtn = sd::Ref<sd::Button>(&play);
    ui.BuyButton = sd::Ref<sd::Button>(&buy);
    ui.testdrive = sd::Ref<sd::Button>(&drive);
    ui.playerPrice = sd::Ref<sd::Text>(&price);
    ui.priceObject = ref(priceBox);
    for (int i = 0; i < 10; ++i) {
        const Offer& o = kOffers[i];
        PlayerAttributes11 p;
        p.playerID = i + 1;
        p.PlayerObject = Obj(cars[static_cast<size_t>(i)]);
        p.Speed = o.speed, p.Health = o.handling, p.Acceleration = o.acceleration, p.Grip = o.grip;
        p.CoinsPrice = o.coins;
        // Car 0 is the only one that starts unlocked; every other car is locked and can be bought
        // with coins.
        p.Locked = p.UnlockThroughCoins = i != 0;
        garage.Players.push_back(p);

        // The same car on the selection screen, with its gem or video route.
        PlayerAttributes q;
        q.playerID = i + 1;
        q.Speed = o.speed, q.Health = o.handling, q.Acceleration = o.acceleration;
        q.Locked = i != 0;
        q.UnlockThroughGems = o.gems;
        q.UnlockThroughWatchVideo = o.video;
        // In this list CoinsPrice holds the gem price, and the playerPrice label wired below is
        // the one on the gem button. Car ID 4 therefore has 4500 in the garage's list and 40 here;
        // free and video cars have 0.
        q.CoinsPrice = o.gemPrice;
        selection.Players.push_back(q);
    }

    // ---- Wiring: the selection screen and the link. ---------------------------------------
    selection.PreviousScene = Scenes::TK_MainMenu;
    selection.NextScene = Scenes::TK_LevelSelection;
    selection.mainCamera = ref(camera);
    selection.cameraDefaultPosition = ref(home);
    selection.ifCustomization = true;
    auto& sui = selection.Selection_UI;
    sui.LoadingScreen = ref(loading);
    sui.buywithGems = sd::Ref<sd::Button>(&gems);
    sui.buywithWatchVideo = sd::Ref<sd::Button>(&video);
    sui.playerPrice = sd::Ref<sd::Text>(&gemPrice);
    sui.customizedButton = ref(paintShop);
    // Opening and closing the shop goes through the selection screen's two events, with the link
    // as listener. The link needs both panels and the orbit for this, so all three are set on it
    // in this function.
    selection.onCustomization.add(link, "openCustomization");
    selection.backtoPlayerSelection.add(link, "closeCustomization");
    link.garageUI = ref(screen);
    link.customizationPanel = ref(panel);
}

}  // namespace content
