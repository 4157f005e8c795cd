/*
 * Assembles reward and promotion widgets as object trees and attaches the components that run
 * them. Each builder places boxes, labels and buttons, wires clicks to a component's operation by
 * name, and hands that component references to the objects it must later change. The amounts and
 * waiting times written here are display text; the clicks carry no amount. Several components find
 * parts of a button by child position, so the order in which children are created matters. The
 * promotion window is built once on the mediator and looked up again at click time.
 */
#include "content/front/RewardPanels.h"

#include <array>

#include "ads/AdCalls.h"
#include "ads/CrossPromotion.h"
#include "ads/LoadCp.h"
#include "ads/NativeAd.h"
#include "ads/Store_Panel.h"
#include "ads/cpManager.h"
#include "content/front/FrontLook.h"
#include "content/front/Pictures.h"
#include "content/tk/Cars.h"
#include "frontend/MainMenu2.h"
#include "platform/ui/RawImage.h"
#include "rewards/daily_reward.h"
#include "rewards/daily_reward1.h"

namespace content::front {

using sd::Color;
using sd::GameObject;
using sd::Vec2;
using Obj = sd::Ref<GameObject>;

namespace {

// The car day 7 gives ("UnlockedPlayer9"), as the TK roster numbers it.
constexpr size_t kDay7Car = 9;

// A dialogue of the menu: dimmed backdrop, centred card with a title, and a close button that
// plays the click and hides it.
GameObject& dialogue(sd::Scene& s, GameObject& parent, const std::string& name,
                     const std::string& title, Vec2 size, MainMenu2& menu, GameObject*& cardOut) {
    GameObject& panel = ui::panel(s, parent, name, kDim, false);
    GameObject& c = card(s, panel, "Card", {0, 0}, size);
    // Offsets are taken from the card's centre: on a card 860 high the title sits at 430 - 80 =
    // 350 and the close button at -430 + 70 = -360.
    ui::label(s, c, "Title", {0, size.y * 0.5f - 80}, {size.x - 100, 100}, title, 66);
    sd::Button& close = button(s, c, "Close", {0, -size.y * 0.5f + 70}, {280, 90}, "Close", &menu,
                               "playBtnSound", kQuiet);
    // Runs in addition to the click sound wired above. The lambda keeps an Obj and tests it, so if
    // the panel can no longer be reached the click does nothing more than play the sound.
    close.onClick.addListener([panel = Obj(&panel)] {
        if (GameObject* p = panel.get()) p->setActive(false);
    });
    ui::goesBack(close);
    // Callers need both objects: contents go on the card, while the reward component goes on the
    // returned panel, the object that Close hides.
    cardOut = &c;
    return panel;
}

// A popup over a dialogue (inactive) with one line of text; the panels show and hide it.
GameObject& popup(sd::Scene& s, GameObject& parent, const std::string& name,
                  const std::string& text) {
    GameObject& p = ui::box(s, parent, name, {0, 0}, {900, 200});
    p.addComponent<sd::Image>().color = Color(0.55f, 0.12f, 0.1f, 0.97f);
    ui::label(s, p, "Text", {0, 0}, {840, 170}, text, 40).alignment = sd::TextAnchor::MiddleCenter;
    p.setActive(false);
    return p;
}

// 20000 as "20,000".
std::string thousands(int n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: "20000" gets one at i = 2, as 5 - 2 = 3. The i > 0 test stops "100000" from
        // starting with a comma. Callers pass positive amounts; a minus sign would be counted as a
        // digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

GameObject& hourlyRewardDialogue(sd::Scene& s, GameObject& parent, MainMenu2& menu) {
    GameObject* c = nullptr;
    GameObject& panel = dialogue(s, parent, "HourlyReward", "Hourly reward", {1400, 860}, menu, c);
    // On the panel rather than the card, so it is switched on and off together with the dialogue.
    auto& hourly = panel.addComponent<daily_reward>();

    // The free button: its child 0 shows the minutes left after a claim.
    sd::Button& free = button(s, *c, "Free", {0, 200}, {620, 130}, "", &hourly, "button", kGood);
    GameObject& freeObj = free.gameObject();
    // The button's own caption, created empty, is reused for the minutes. The offer text is a
    // separate label added afterwards, which leaves "Text" as child 0.
    sd::Text* minutes = freeObj.findChild("Text")->getComponent<sd::Text>();
    minutes->text = "Ready";
    minutes->fontSize = 40;
    freeObj.findChild("Text")->getComponent<sd::RectTransform>()->place({220, 0}, {160, 110});
    ui::label(s, freeObj, "Caption", {-80, 0}, {420, 110}, "Free " + thousands(10000) + " coins",
              44);
    ui::label(s, *c, "FreeNote", {0, 105}, {1200, 50},
              "Comes back 60 minutes after you take it; the number is minutes left.", 30, kSubtle);

    // The video chain: each opens 29 seconds after the one before was watched.
    static constexpr std::array<int, 4> amounts{20000, 30000, 40000, 100000};
    static constexpr std::array<const char*, 4> ops{"button1", "button2", "button3", "button4"};
    for (size_t i = 0; i < amounts.size(); ++i) {
        // Centres fall at -480, -160, 160 and 480; with buttons 290 wide that leaves gaps of 30.
        const float x = -480.0f + 320.0f * static_cast<float>(i);
        sd::Button& b = button(s, *c, "Video" + std::to_string(i + 1), {x, -70}, {290, 180},
                               "Video: " + thousands(amounts[i]), &hourly, ops[i], kButton);
        b.gameObject().findChild("Text")->getComponent<sd::RectTransform>()->place({0, 30},
                                                                                   {270, 90});
        // Starts empty and hidden. The component is handed the button object and not this label,
        // so the label has to be reached through the button's children.
        sd::Text& wait =
            ui::label(s, b.gameObject(), "Countdown", {0, -45}, {270, 70}, "", 40, kCoin);
        wait.gameObject().setActive(false);
        // Pushed in chain order, so index 0 is the button that calls "button1".
        hourly.buttons.emplace_back(&b.gameObject());
    }
    ui::label(s, *c, "ChainNote", {0, -200}, {1200, 50},
              "Each video opens the next one 29 seconds later.", 30, kSubtle);
    hourly.buttton = Obj(&freeObj);
    hourly.inconvenience =
        Obj(&popup(s, *c, "NoVideo", "No video is available right now. Try again in a moment."));
    return panel;
}

GameObject& calendarDialogue(sd::Scene& s, GameObject& parent, MainMenu2& menu) {
    GameObject* c = nullptr;
    GameObject& panel = dialogue(s, parent, "DailyReward", "Daily reward", {1700, 860}, menu, c);
    auto& calendar = panel.addComponent<daily_reward1>();
    // Six amounts for seven days: the last day gives a car, so index 6 must not be read from this
    // array.
    static constexpr std::array<int, 6> amounts{1000, 2500, 5000, 15000, 25000, 35000};
    static constexpr std::array<const char*, 7> ops{"button",  "button1", "button2", "button3",
                                                    "button4", "button5", "button6"};
    for (size_t i = 0; i < ops.size(); ++i) {
        const bool last = i == 6;
        // Seven columns centred on the card, from -690 to -690 + 230 * 6 = 690, with gaps of 20
        // between days 210 wide.
        const float x = -690.0f + 230.0f * static_cast<float>(i);
        sd::Button& b =
            button(s, *c, "Day" + std::to_string(i + 1), {x, 30}, {210, 360},
                   "Day " + std::to_string(i + 1), &calendar, ops[i], last ? kAccent : kButton);
        GameObject& day = b.gameObject();
        // Child 0 the caption, 1 the reward, 2 its icon, 3 the face, 4 the collected mark.
        day.findChild("Text")->getComponent<sd::RectTransform>()->place({0, 130}, {200, 70});
        day.findChild("Text")->getComponent<sd::Text>()->fontSize = 40;
        // Must be created straight after the caption to become child 1. The conditional also keeps
        // amounts[6] from being read on the last day.
        ui::label(s, day, "Reward", {0, 50}, {200, 70}, last ? "A car" : thousands(amounts[i]), 40,
                  kCoin);
        // Both branches add exactly one child, which keeps the face at 3 and the mark at 4 on
        // every day.
        if (last) {
            // Day 7's reward is the Rovaro: its picture in its own paint.
            GameObject& icon = ui::box(s, day, "Icon", {0, -30}, {150, 75});
            auto& picture = icon.addComponent<sd::RawImage>();
            // The roster needs at least ten entries for index 9 to exist. The 150 by 75 box
            // matches the picture's 2:1 shape, so it is not stretched.
            picture.texture = carPictureTexture(tkCarRoster()[kDay7Car].paint);
            // Leaves pointer hits to the day button underneath.
            picture.raycastTarget = false;
        } else
            ui::icon(s, day, "Icon", {0, -20}, 60, ui::Icon::Coin);
        GameObject& face = ui::box(s, day, "Face", {0, -120}, {190, 80});
        ui::label(s, face, "Text", {0, 0}, {190, 80}, "Watch", 36);
        // Same place and size as the face, so one can stand in for the other; it starts hidden,
        // with the face showing.
        GameObject& mark = ui::box(s, day, "Collected", {0, -120}, {190, 80});
        mark.addComponent<sd::Image>().color = kGood;
        ui::label(s, mark, "Text", {0, 0}, {190, 80}, "Collected", 32);
        mark.setActive(false);
        // Day 1 goes in first, so a day's index here equals its index in ops.
        calendar.buttons.emplace_back(&day);
    }
    ui::label(s, *c, "Note", {0, -240}, {1500, 50},
              "One video a day; the next day opens 24 hours after your last claim. Day 7 gives the "
              "Rovaro Vivuz.",
              30, kSubtle);
    calendar.adsunavilable =
        Obj(&popup(s, *c, "AdsUnavailable", "No video is available right now. Try again soon."));
    calendar.you_have =
        Obj(&popup(s, *c, "YouHave", "You own that car already: 50,000 coins instead."));
    return panel;
}

void freeCoinsButton(sd::Scene& s, GameObject& shopCard, Vec2 pos) {
    // Sits on the shop card, not on the button, and gets the button through its own field at the
    // end.
    auto& shop = shopCard.addComponent<Store_Panel>();
    sd::Button& b = button(s, shopCard, "FreeCoins", pos, {640, 110}, "", &shop, "addCoins", kGood);
    GameObject& g = b.gameObject();
    sd::Text* minutes = g.findChild("Text")->getComponent<sd::Text>();  // child 0: minutes left
    // Blank at first, unlike the hourly button's "Ready"; the offer is in the separate caption
    // below.
    minutes->text = "";
    minutes->color = kCoin;
    g.findChild("Text")->getComponent<sd::RectTransform>()->place({250, 0}, {110, 90});
    ui::label(s, g, "Caption", {-60, 0}, {480, 90}, "Video: " + thousands(2000) + " coins", 42);
    shop.button = Obj(&g);
}

void nativeAdSlot(sd::Scene& s, GameObject& parent, Vec2 pos) {
    GameObject& slot = ui::box(s, parent, "NativeAd", pos, {220, 220});
    auto& image = slot.addComponent<sd::RawImage>();
    // White at 8% opacity, so a slot without an ad shows as a faint patch.
    image.color = Color(1, 1, 1, 0.08f);
    auto& ad = slot.addComponent<NativeAd>();
    // Flush with the top left corner: the slot reaches 110 from its centre, and the marker spans
    // -110 to -50 across and 70 to 110 up.
    GameObject& marker = ui::box(s, slot, "AdsText", {-80, 90}, {60, 40});
    marker.addComponent<sd::Image>().color = kAccent;
    ui::label(s, marker, "Text", {0, 0}, {60, 40}, "Ad", 28);
    marker.setActive(false);
    ad.AdsText = Obj(&marker);
}

void addPromotionTable(sd::Scene& s) {
    // The order of entries matters, because slots ask for them by index; the cross-promotion
    // window uses 0 and 1.
    auto& table = s.create("cpManager").addComponent<cpManager>();
    // The publisher's feed: each entry's link is a text document, its picture a PNG.
    const std::array<std::array<const char*, 3>, 2> feed{{
        {"Sky Racer", "https://promo.stuntdrive.games/feed/sky-racer.txt",
         "https://promo.stuntdrive.games/feed/sky-racer.png"},
        {"Drift City", "https://promo.stuntdrive.games/feed/drift-city.txt",
         "https://promo.stuntdrive.games/feed/drift-city.png"},
    }};
    for (const auto& [name, text, image] : feed) {
        Links entry;
        entry.name = name;
        entry.TextUrl = text;
        entry.ImageUrl = image;
        table._links.push_back(entry);
    }
}

GameObject& promotionSlot(sd::Scene& s, GameObject& parent, int id, Vec2 pos, Vec2 size) {
    GameObject& holder = ui::box(s, parent, "Promotion" + std::to_string(id), pos, size);
    auto& slot = holder.addComponent<LoadCp>();
    slot.CpID = id;
    GameObject& pic = ui::box(s, holder, "Image", {0, 0}, size);
    auto& image = pic.addComponent<sd::RawImage>();
    auto& b = pic.addComponent<sd::Button>();
    b.targetGraphic = sd::Ref<sd::Graphic>(&image);
    // Wired to OpenLink but switched off, so a slot that has nothing loaded cannot be clicked.
    b.interactable = false;
    b.onClick.add(slot, "OpenLink");
    // A strip 50 high along the bottom edge: for a picture 400 high its centre is at -175,
    // covering -200 to -150.
    GameObject& overlay = ui::box(s, pic, "Overlay", {0, -size.y * 0.5f + 25}, {size.x, 50});
    overlay.addComponent<sd::Image>().color = Color(0, 0, 0, 0.55f);
    ui::label(s, overlay, "Text", {0, 0}, {size.x, 50}, "Play now", 32);
    overlay.setActive(false);
    slot.YourRawImage = sd::Ref<sd::RawImage>(&image);
    return holder;
}

void addCrossPromotionWindow(sd::Scene& s, GameObject& mediator) {
    // May be null; the window is still built then, and the assignment to CrossAdsParent is
    // skipped.
    auto* ads = mediator.getComponent<AdCalls>();
    // A child of the mediator, so it stays with it across scene changes and needs its own canvas
    // instead of a menu's.
    GameObject& window = s.create("CrossPromotion", &mediator);
    window.layer = 5;
    window.addComponent<sd::Canvas>().sortingOrder = 50;  // above every screen
    window.addComponent<sd::RectTransform>().stretch();
    window.addComponent<sd::Image>().color = kDim;
    GameObject& c = card(s, window, "Card", {0, 0}, {1300, 760});
    ui::label(s, c, "Title", {0, 290}, {1100, 100}, "More games from us", 64);
    ui::label(s, c, "Empty", {0, 0}, {1100, 80}, "Nothing to show right now.", 40, kSubtle);
    // Centres at -300 and 300; slots 480 wide leave 120 between them.
    for (int id = 0; id < 2; ++id)
        promotionSlot(s, c, id, {-300.0f + 600.0f * static_cast<float>(id), 10}, {480, 400});
    ui::goesBack(button(s, c, "Close", {0, -290}, {280, 90}, "Close", ads, "CloseCrossPromoWindow", kQuiet));
    window.setActive(false);
    if (ads) ads->CrossAdsParent = Obj(&window);
    // Both components refer to the same window: CrossPromotion is used to show it, and Close goes
    // through AdCalls.
    mediator.addComponent<CrossPromotion>().AdsArray.emplace_back(&window);
}

void promotionWindowButton(sd::Scene& s, GameObject& parent, Vec2 pos, MainMenu2& menu) {
    sd::Button& b =
        button(s, parent, "OurGames", pos, {300, 90}, "Our games", &menu, "playBtnSound", kQuiet);
    // The window lives on the mediator kept across scenes, which this scene's copy may not be.
    b.onClick.addListener([] {
        // Read on each click, not captured when the menu is built. Without a live mediator, or
        // without a CrossPromotion on it, the click just plays its sound.
        AdCalls* ads = AdCalls::instance.get();
        if (auto* promo = ads ? ads->gameObject().getComponent<CrossPromotion>() : nullptr)
            promo->CallCrossPromoAd();
    });
}

}  // namespace content::front
