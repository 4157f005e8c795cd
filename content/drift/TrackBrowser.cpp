/*
 * Builds the panel on which the player pages through the drift tracks and starts or buys one. One
 * index per track ties the data together: it picks the card's texts, the course path for the
 * outline and the mode number sent to `playMode`. buildTrackBrowser adds the TrackSelcetion
 * component first, because the cards wire their buttons to it, then stores the cards in its
 * `tracks` in index order. Parts of a card are addressed by child position, so the order of
 * creation in trackCard matters.
 */
#include "content/drift/TrackBrowser.h"

#include <algorithm>
#include <string>

#include "content/drift/DriftTracks.h"
#include "content/front/FrontLook.h"
#include "content/ui/UiBuilder.h"
#include "drift/TrackSelcetion.h"

namespace content {

using sd::Color;
using sd::GameObject;
using sd::Vec2;

namespace {

constexpr Vec2 kCardSize{780, 600};

struct TrackCard {
    const char* name;
    const char* title;
    const char* blurb;
};
// The order must match driftTrackPaths(), since the same index reads both.
constexpr TrackCard kCards[3] = {
    {"Track A", "A  Harbour Loop", "Wide, forgiving sweepers along the quay"},
    {"Track B", "B  Container Docks", "Quick switches between the stacks"},
    {"Track C", "C  Canal Run", "Narrow and technical, the water close by"},
};

// The track's outline, drawn as dots fitted into a box of SIZE.
void outline(sd::Scene& s, GameObject& parent, int index, Vec2 pos, Vec2 size) {
    const auto& c = driftTrackPaths()[static_cast<size_t>(index)].centre;
    // The corners start inside out, so the first point replaces both.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 p : c) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    // One scale for both axes keeps the course's proportions. A course of 300 by 100 in the 560 by
    // 250 box gets min(1.87, 2.5) = 1.87 and is drawn about 560 by 187.
    const float scale = std::min(size.x / (hi.x - lo.x), size.y / (hi.y - lo.y));
    const Vec2 mid{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    GameObject& map = ui::box(s, parent, "Outline", pos, size);
    for (size_t i = 0; i < c.size(); i += 2) {
        Vec2 at{(c[i].x - mid.x) * scale, (c[i].y - mid.y) * scale};
        auto& dot = ui::image(s, map, "Dot", at, {9, 9}, i == 0 ? front::kAccent : Color(0.85f, 0.88f, 0.95f, 1));
        // The dots lie over the card, whose whole face is the play button, so they must not catch
        // the pointer themselves.
        dot.raycastTarget = false;
    }
    ui::image(s, map, "Start", {(c[0].x - mid.x) * scale, (c[0].y - mid.y) * scale}, {22, 22}, front::kAccent)
        .raycastTarget = false;
}

// A card, by child index: 0 / 0 the lock, 1 / 2 the best score, 2 the buy panel (B and C)
// with its price as child 0; then the outline.
GameObject& trackCard(sd::Scene& s, GameObject& parent, int index, sd::Component& levels, TrackSelcetion& browser) {
    const TrackCard& t = kCards[index];
    GameObject& card = ui::box(s, parent, t.name, {0, 10}, kCardSize);
    auto& face = card.addComponent<sd::Image>();
    face.color = front::kCard;
    auto& play = card.addComponent<sd::Button>();
    play.targetGraphic = sd::Ref<sd::Graphic>(&face);
    play.onClick.add(levels, "playMode", sd::Value(5 + index));

    // Has to be created first to stay child 0. The lock sits in the card's top right corner: its
    // right edge is at 250 + 115 = 365, inside the card's 390.
    GameObject& lockHolder = ui::box(s, card, "LockHolder", {0, 0}, kCardSize);
    GameObject& lock = ui::box(s, lockHolder, "Lock", {250, 250}, {230, 70});
    lock.addComponent<sd::Image>().color = Color(0.55f, 0.08f, 0.08f, 0.95f);
    ui::label(s, lock, "Text", {0, 0}, {230, 70}, "LOCKED", 40);
    lock.setActive(false);

    GameObject& info = ui::box(s, card, "Info", {0, -132}, {740, 200});
    ui::label(s, info, "Name", {0, 58}, {740, 64}, t.title, 50);
    ui::label(s, info, "Caption", {-120, 4}, {300, 54}, "Best", 38, front::kSubtle);
    ui::label(s, info, "Best", {120, 4}, {300, 54}, "0", 46, front::kCoin);
    ui::label(s, info, "Blurb", {0, -58}, {740, 44}, t.blurb, 28, front::kSubtle);

    // Both branches create one child, so the outline is child 3 on every card. On track A child 2
    // is a plain label, not a buy panel.
    if (index > 0) {
        GameObject& buy = ui::box(s, card, "Buy", {0, -258}, {740, 76});
        buy.addComponent<sd::Image>().color = Color(0.02f, 0.03f, 0.08f, 0.9f);
        ui::label(s, buy, "Price", {-150, 0}, {300, 76}, index == 1 ? "5000" : "10000", 52, front::kCoin);
        front::button(s, buy, "BuyButton", {180, 0}, {300, 70}, "Buy", &browser, "buytrack", front::kGood);
        buy.setActive(false);
    } else {
        ui::label(s, card, "Open", {0, -262}, {740, 60}, "Tap the card to drive", 34, front::kSubtle);
    }
    outline(s, card, index, {0, 130}, {560, 250});
    card.setActive(index == 0);
    return card;
}

}  // namespace

GameObject& buildTrackBrowser(sd::Scene& s, GameObject& canvas, sd::Component& levelSelection, GameObject& modes) {
    GameObject& panel = ui::panel(s, canvas, "TrackSelection", Color::clear(), false);
    auto& browser = panel.addComponent<TrackSelcetion>();
    ui::label(s, panel, "Title", {0, 400}, {1000, 120}, "Drift tracks", 80);
    // The position in `tracks` is the track's index, and card 0 is the one that starts visible.
    for (int i = 0; i < 3; ++i) browser.tracks.emplace_back(&trackCard(s, panel, i, levelSelection, browser));
    front::button(s, panel, "Left", {-560, 10}, {140, 200}, "<", &browser, "left", front::kQuiet);
    front::button(s, panel, "Right", {560, 10}, {140, 200}, ">", &browser, "right", front::kQuiet);

    GameObject& notice = ui::box(s, panel, "NotEnough", {0, -360}, {760, 90});
    notice.addComponent<sd::Image>().color = Color(0.55f, 0.08f, 0.08f, 0.95f);
    ui::label(s, notice, "Text", {0, 0}, {760, 90}, "Not enough coins", 48);
    notice.setActive(false);
    browser.notenough = sd::Ref<GameObject>(notice);

    auto& back = ui::goesBack(front::button(s, panel, "Back", {-800, -470}, {260, 100}, "Modes", nullptr, "", front::kQuiet));
    // The listener holds Refs, not the references passed in, and tests each when pressed, so a
    // panel that is gone is skipped and the other still switches.
    back.onClick.addListener([panel = sd::Ref<GameObject>(panel), modes = sd::Ref<GameObject>(modes)] {
        if (GameObject* p = panel.get()) p->setActive(false);
        if (GameObject* m = modes.get()) m->setActive(true);
    });
    return panel;
}

}  // namespace content
