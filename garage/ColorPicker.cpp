/*
 * Tracks the colour last picked and offers either play or buy for it, depending on the ownership
 * flag stored under that colour's key. Picking a locked colour only previews it; "selectedcolor"
 * changes once the colour is owned, through an earlier purchase, gold or a reward. The reward
 * arrives as an event while the component is enabled, and buying and rewards both act on the index
 * held in number.
 */
#include "garage/ColorPicker.h"

#include "ads/AdCalls.h"
#include "platform/base/Log.h"
#include "platform/look/Renderer.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Gamplay.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "state/PrefKeys.h"

SD_REGISTER(ColorPicker)

void ColorPicker::describe(sd::Describe<ColorPicker>& d) {
    d.field("car", &ColorPicker::car)
        .field("siren", &ColorPicker::siren)
        .field("lockimg", &ColorPicker::lockimg)
        .field("price", &ColorPicker::price)
        .field("nocoin", &ColorPicker::nocoin)
        .field("playbtn", &ColorPicker::playbtn)
        .field("buybtn", &ColorPicker::buybtn)
        .field("numb", &ColorPicker::numb)
        .field("check", &ColorPicker::check)
        .field("number", &ColorPicker::number)
        .op("ColorChange", &ColorPicker::ColorChange)
        .op("buy", &ColorPicker::buy)
        .op("watchadColor", &ColorPicker::watchadColor)
        .op("rewardCash_unlock_color", &ColorPicker::rewardCash_unlock_color);
}

// The token is kept so that onDisable can remove this same handler; a disabled shop therefore gets
// no rewards.
void ColorPicker::onEnable() {
    rewardToken_ = AdCalls::add_OnRewardCompleted(*this, &ColorPicker::onReward);
}

void ColorPicker::onDisable() {
    if (rewardToken_) AdCalls::remove_OnRewardCompleted(rewardToken_);
    rewardToken_ = {};
}

// The mediator's dispatch pays nothing for "color"; the shop grants it itself.
void ColorPicker::onReward(const std::string& tag) {
    if (tag == "color") rewardCash_unlock_color();
}

// Marks colour 1 as owned at each start, so picking it never asks for gold.
void ColorPicker::start() { engine().prefs().setInt("color1", 1); }

// Changes the renderer's shared material, so anything else using that material takes the colour
// too. An index without a colour leaves the car as it is.
void ColorPicker::paint(int index) {
    sd::Color c;
    if (!paintColour(index, c)) return;
    if (sd::GameObject* g = car.get())
        if (auto* r = g->getComponentInChildren<sd::Renderer>(true))
            if (auto m = r->sharedMaterial()) m->setColor(c);
}

// The index is remembered even for a locked colour, because buy and the video reward need to know
// which one was previewed.
void ColorPicker::ColorChange(int index) {
    number = index;
    auto& prefs = engine().prefs();
    sd::Color c;
    const bool known = paintColour(index, c);
    if (prefs.getInt(prefKey("color", index)) == 1) {
        if (known)
            paint(index);
        else
            sd::logWarning("Incorrect intelligence level.");
        prefs.setInt("selectedcolor", number);
        tk::setActive(playbtn, true);
        tk::setActive(buybtn, false);
    } else if (known) {
        paint(index);  // a preview
        tk::setActive(playbtn, false);
        tk::setActive(buybtn, true);
    }
}

void ColorPicker::buy() {
    auto& prefs = engine().prefs();
    const std::string key = prefKey("color", number);
    // With 1500 gold and a price of 1000, 500 is left and the colour is owned. With 600, neither
    // the gold nor the flag changes.
    if (prefs.getInt("GoldAmount") >= price) {
        prefs.setInt("GoldAmount", prefs.getInt("GoldAmount") - price);
        prefs.setInt(key, 1);
    }
    // Ownership is read back from the store, so a colour that was already owned keeps its play
    // button even when the gold is too low.
    const bool owned = prefs.getInt(key) == 1;
    tk::setActive(playbtn, owned);
    tk::setActive(buybtn, !owned);
    // A failed purchase leaves the selected paint alone: the car would otherwise drive in a
    // colour the player does not own.
    if (owned) prefs.setInt("selectedcolor", number);
}

void ColorPicker::watchadColor() { tk::requestRewardVideo(engine(), "color"); }

// Unlocks and selects the colour held in number when this runs, without touching the gold.
void ColorPicker::rewardCash_unlock_color() {
    tk::setActive(playbtn, true);
    tk::setActive(buybtn, false);
    auto& prefs = engine().prefs();
    prefs.setInt(prefKey("color", number), 1);
    prefs.setInt("selectedcolor", number);
}
