#pragma once
// The reward and promotion pieces of the TK menus: the hourly reward and the seven-day
// calendar dialogues, the shop's free-coins button, the native-ad slot, the promotion table
// of the boot scene and the promotion slots.
#include <string>

#include "content/ui/UiBuilder.h"

class MainMenu2;

namespace content::front {

// The hourly panel and the calendar as dialogues of the menu (inactive), each with its own
// close button; MENU plays the click and opens them.
sd::GameObject& hourlyRewardDialogue(sd::Scene& s, sd::GameObject& parent, MainMenu2& menu);
sd::GameObject& calendarDialogue(sd::Scene& s, sd::GameObject& parent, MainMenu2& menu);

// The free-coins button (`Store_Panel`) on the shop's card, at POS.
void freeCoinsButton(sd::Scene& s, sd::GameObject& shopCard, sd::Vec2 pos);

// A native-ad slot at POS: the mediator fills its image and shows the "Ad" marker.
void nativeAdSlot(sd::Scene& s, sd::GameObject& parent, sd::Vec2 pos);

// The persistent promotion table with the build's feed (a promo.ini replaces it).
void addPromotionTable(sd::Scene& s);

// A promotion slot (`LoadCp`) showing entry ID; hidden until its image has arrived.
sd::GameObject& promotionSlot(sd::Scene& s, sd::GameObject& parent, int id, sd::Vec2 pos,
                              sd::Vec2 size);

// The ad mediator's cross-promotion window (its `CrossAdsParent`), inactive, with two slots
// and a close button; a `CrossPromotion` on the mediator shows it.
void addCrossPromotionWindow(sd::Scene& s, sd::GameObject& mediator);
// A menu button that shows the live mediator's promotion window.
void promotionWindowButton(sd::Scene& s, sd::GameObject& parent, sd::Vec2 pos, MainMenu2& menu);

}  // namespace content::front
