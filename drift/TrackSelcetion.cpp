/*
 * Drives the track cards from the stored purchases and best scores. onEnable() and browse() change
 * currenttrack, switch the visible card and end in checktrack(), which fills that card from the
 * preferences. buytrack() takes the coins, records the purchase and opens the card directly,
 * without going through checktrack(). A card missing from the list is logged and skipped.
 */
#include "drift/TrackSelcetion.h"

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "state/TK_SaveData.h"

SD_REGISTER(TrackSelcetion)

namespace {
constexpr int kTracks = 3;
constexpr float kNoticeSeconds = 1.0f;

// One row per card, looked up with currenttrack, so the rows must keep the order of the tracks
// list.
struct Track {
    const char* bought;  // preference key of the purchase, null for A
    const char* best;
    int price;
    const char* priceText;
};
// The price is held twice, as a number for the purchase and as text for the label; change both
// together.
constexpr Track kTrackInfo[kTracks] = {{nullptr, "TrackABest", 0, ""},
                                       {"TrackB", "TrackBBest", 5000, "5000"},
                                       {"TrackC", "TrackCBest", 10000, "10000"}};

// Walks down one level per index: {1, 2} is child 2 of child 1. A null anywhere on the way gives
// null, so callers test only the result.
sd::GameObject* childAt(sd::GameObject* g, std::initializer_list<size_t> path) {
    for (size_t i : path) {
        if (!g) return nullptr;
        g = g->child(i);
    }
    return g;
}

void setButton(sd::GameObject& card, bool interactable) {
    if (auto* button = card.getComponent<sd::Button>()) button->interactable = interactable;
}
}  // namespace

sd::GameObject* TrackSelcetion::card(int index) const {
    // The list is filled from outside and may be shorter than kTracks or hold empty references, so
    // both are checked here for all callers.
    if (index < 0 || static_cast<size_t>(index) >= tracks.size() || !tracks[static_cast<size_t>(index)]) {
        sd::logWarning(sd::cat("TrackSelcetion: no track card ", index, " (", tracks.size(), " cards)"));
        return nullptr;
    }
    return tracks[static_cast<size_t>(index)].get();
}

void TrackSelcetion::show(int index, bool on) {
    if (sd::GameObject* c = card(index)) c->setActive(on);
}

void TrackSelcetion::onEnable() {
    if (currenttrack != 0) show(currenttrack, false);
    currenttrack = 0;
    show(0, true);
    checktrack();
}

// In C++ the remainder keeps the sign, hence the second wrap: left from card 0 gives -1 % 3 = -1,
// plus 3 is 2, so card C appears.
void TrackSelcetion::browse(int step) {
    show(currenttrack, false);
    // A stored index outside the three cards (set by hand) wraps like any other.
    currenttrack = ((currenttrack + step) % kTracks + kTracks) % kTracks;
    show(currenttrack, true);
    checktrack();
}

void TrackSelcetion::left() { browse(-1); }
void TrackSelcetion::right() { browse(1); }

void TrackSelcetion::checktrack() {
    if (currenttrack < 0 || currenttrack >= kTracks) return;
    sd::GameObject* c = card(currenttrack);
    if (!c) return;
    sd::PreferenceStore& prefs = engine().prefs();
    const Track& t = kTrackInfo[currenttrack];
    auto showBest = [&] {
        if (sd::Text* best = tk::labelOf(childAt(c, {1, 2})))
            best->text = std::to_string(prefs.getInt(t.best));
    };
    // A null purchase key marks the track that is always open, so there is no lock or buy panel to
    // handle.
    if (!t.bought) {
        showBest();
        return;
    }
    if (prefs.getInt(t.bought) != 0) {
        showBest();
        if (sd::GameObject* buy = c->child(2)) buy->setActive(false);
        return;
    }
    if (sd::GameObject* lock = childAt(c, {0, 0})) lock->setActive(true);
    setButton(*c, false);
    if (sd::GameObject* buy = c->child(2)) buy->setActive(true);
    if (sd::Text* price = tk::labelOf(childAt(c, {2, 0}))) price->text = t.priceText;
}

void TrackSelcetion::buytrack() {
    if (currenttrack <= 0 || currenttrack >= kTracks) return;  // A is never bought
    const Track& t = kTrackInfo[currenttrack];
    TK_SaveData& save = TK_SaveData::Instance();
    // Having exactly the price is enough: 5000 coins buy B and leave 0.
    if (save.Coins() < t.price) {
        tk::setActive(notenough, true);
        tk::vibrate(engine());
        invoke("deactivate", kNoticeSeconds);
        return;
    }
    // Payment and purchase are recorded before the card is looked up, so a missing card costs only
    // the visual update.
    save.Coins(save.Coins() - t.price);
    engine().prefs().setInt(t.bought, 1);
    sd::GameObject* c = card(currenttrack);
    if (!c) return;
    if (sd::GameObject* lock = childAt(c, {0, 0})) lock->setActive(false);
    setButton(*c, true);
    if (sd::GameObject* buy = c->child(2)) buy->setActive(false);
}

void TrackSelcetion::deactivate() { tk::setActive(notenough, false); }
