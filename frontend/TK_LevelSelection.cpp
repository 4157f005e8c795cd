/*
 * Builds an ordered list of level buttons, opens them according to saved progress, and passes the
 * chosen mode and level on through preferences. CacheButtons has to run before LevelsInit, because
 * locking works on positions in the sorted `LevelButtons`. The same zero-based position is what a
 * button press hands to PlayLevel and what ends up in "stuntLevels". Mode 1 goes by way of the
 * level list, while modes 2 to 7 call PlayLevel with position 0. PlayLevel issues no load itself;
 * it names the target in LoadScene's shared `SceneName`.
 */
#include "frontend/TK_LevelSelection.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "frontend/LoadScene.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "state/TK_SaveData.h"

SD_REGISTER(TK_LevelSelection)

void TK_LevelSelection::describe(sd::Describe<TK_LevelSelection>& d) {
    d.field("PreviousScene", &TK_LevelSelection::PreviousScene)
        .field("NextScene", &TK_LevelSelection::NextScene)
        .field("Locked", &TK_LevelSelection::Locked)
        .field("PlayableLevels", &TK_LevelSelection::PlayableLevels)
        .field("LoadingScreen", &TK_LevelSelection::LoadingScreen)
        .field("LevelsPanel", &TK_LevelSelection::LevelsPanel)
        .field("ModeSelection", &TK_LevelSelection::ModeSelection)
        .field("LevelSelection", &TK_LevelSelection::LevelSelection)
        .field("mode3Locked", &TK_LevelSelection::mode3Locked)
        .field("mode4locked", &TK_LevelSelection::mode4locked)
        .field("loadingscreen1", &TK_LevelSelection::loadingscreen1)
        .op("playMode", &TK_LevelSelection::playMode)
        .op("PlayLevel", &TK_LevelSelection::PlayLevel)
        .op("BackBtn", &TK_LevelSelection::BackBtn)
        .op("mode3Unlocked", &TK_LevelSelection::mode3Unlocked)
        .op("mode4Unlocked", &TK_LevelSelection::mode4Unlocked)
        .op("unlockMode", &TK_LevelSelection::unlockMode)
        .op("CacheButtons", &TK_LevelSelection::CacheButtons)
        .op("LevelsInit", &TK_LevelSelection::LevelsInit)
        .op("LevelStart", &TK_LevelSelection::LevelStart);
}

// Publishes this screen in two static slots during awake, ahead of its own start.
void TK_LevelSelection::awake() {
    instance = sd::Ref<TK_LevelSelection>(this);
    ModeUnlockReward::instance = this;
}

void TK_LevelSelection::start() {
    // Replaces any value the scene gave this field, so the limit is changed here and not in the
    // scene.
    PlayableLevels = 30;
    engine().time().timeScale = 1;
    engine().service<sd::Audio>().setPaused(false);
    tk::setActive(LoadingScreen, false);
    CacheButtons();
    LevelsInit();
    // 2 is the value unlockMode stores for an opened mode; with any other value the overlay is
    // left as the scene has it.
    if (engine().prefs().getInt("UnlockMode4") == 2) tk::setActive(mode4locked, false);
}

namespace {

// The level number a button's object name spells, or nothing when it is not a decimal integer.
std::optional<int> levelNumber(const std::string& name) {
    int n = 0;
    const char* end = name.data() + name.size();
    auto [p, ec] = std::from_chars(name.data(), end, n);
    // The number must span the whole name: "12" gives 12, while "12b" stops early and "Level 3"
    // does not start with a digit, so both give nothing. A number too large for int is reported
    // through `ec` and is refused as well.
    if (name.empty() || ec != std::errc() || p != end) return std::nullopt;
    return n;
}

// The child is found by its position under the button, so reordering a button's children in the
// scene changes what is written. A missing child or one without a Text is skipped.
void setChildLabel(sd::Button& b, size_t child, const std::string& text) {
    if (sd::GameObject* c = b.gameObject().child(child))
        if (auto* t = c->getComponent<sd::Text>()) t->text = text;
}

void showChild(sd::Button& b, size_t child, bool on) {
    if (sd::GameObject* c = b.gameObject().child(child)) c->setActive(on);
}

}  // namespace

void TK_LevelSelection::CacheButtons() {
    sd::GameObject* panel = LevelsPanel.get();
    if (!panel) {
        sd::logWarning("TK_LevelSelection: no LevelsPanel; the level list is empty");
        return;
    }
    struct Entry {
        sd::Button* button;
        int number;
    };
    // Appended to what the list already holds (empty when the screen starts).
    std::vector<Entry> entries;
    // Buttons already in the list are carried over first, and references that no longer resolve
    // are dropped.
    for (const auto& r : LevelButtons)
        if (sd::Button* b = r.get()) entries.push_back({b, levelNumber(b->gameObject().name).value_or(INT_MAX)});
    for (sd::Button* b : panel->getComponentsInChildren<sd::Button>(false)) {
        auto n = levelNumber(b->gameObject().name);
        if (!n) {
            // A malformed scene: the button cannot be ordered. It goes after the numbered ones.
            sd::logError(sd::cat("TK_LevelSelection: level button \"", b->gameObject().path(),
                                 "\" is not named by a level number; it is placed last"));
        }
        // INT_MAX sorts behind the ordinary level numbers, which is what puts an unnumbered button
        // last.
        entries.push_back({b, n.value_or(INT_MAX)});
    }
    // Compares numbers, not names, because as text "10" would come before "2". The stable sort
    // keeps buttons with equal keys, such as several unnumbered ones, in the order they were
    // found.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    LevelButtons.clear();
    for (size_t p = 0; p < entries.size(); ++p) {
        sd::Button& b = *entries[p].button;
        LevelButtons.emplace_back(&b);
        setChildLabel(b, 0, b.gameObject().name);
        setChildLabel(b, 1, "Level " + b.gameObject().name);
        // The press carries the list position, not the number in the name: buttons named 1, 2 and
        // 5 send 0, 1 and 2. A gap in the names therefore leaves no gap in the stored levels.
        b.onClick.add(*this, "PlayLevel", sd::Value(static_cast<int>(p)));
        tk::playClickSound(engine());
    }
}

void TK_LevelSelection::LevelsInit() {
    tk::setActive(ModeSelection, true);
    tk::setActive(LevelSelection, false);
    if (Locked) {
        // Locks every button first, so the pass below has only to open those that qualify, and a
        // repeated call does not depend on the earlier state.
        for (const auto& r : LevelButtons)
            if (sd::Button* b = r.get()) {
                b->interactable = false;
                showChild(*b, 1, true);
            }
        // A count of open levels, compared with zero-based positions: 3 opens positions 0, 1 and
        // 2. `PlayableLevels` caps it, so with 30 the last position that can open is 29, however
        // high the saved level is.
        const int open = TK_SaveData::Instance().Level();
        for (size_t p = 0; p < LevelButtons.size(); ++p) {
            sd::Button* b = LevelButtons[p].get();
            const int pos = static_cast<int>(p);
            if (!b || pos >= open || pos >= PlayableLevels) continue;
            b->interactable = true;
            showChild(*b, 1, false);
        }
    } else {
        // With `Locked` off, saved progress is not consulted.
        for (size_t p = 0; p < LevelButtons.size(); ++p) {
            sd::Button* b = LevelButtons[p].get();
            if (!b) continue;
            if (static_cast<int>(p) > PlayableLevels) {
                b->interactable = false;
            } else {
                b->interactable = true;
                showChild(*b, 0, true);
            }
        }
    }
}

// The mode is saved before it is examined, in TK_SaveData and under "modes". An id outside 1 to 7
// is thus stored too, but it changes no panel and starts nothing.
void TK_LevelSelection::playMode(int modeID) {
    TK_SaveData::Instance().ModeID(modeID);
    engine().prefs().setInt("modes", modeID);
    if (modeID == 1) {
        tk::setActive(ModeSelection, false);
        tk::setActive(LevelSelection, true);
    } else if (modeID >= 2 && modeID <= 7) {
        // The drift modes (5 to 7) start on their track at once. A track browser that lets the
        // player pick and buy a drift track first opens from the drift mode buttons instead.
        tk::setActive(ModeSelection, false);
        tk::setActive(LoadingScreen, true);
        PlayLevel(0);
    }
    tk::playClickSound(engine());
}

void TK_LevelSelection::PlayLevel(int level) {
    engine().prefs().setInt("stuntLevels", level);
    tk::setActive(LoadingScreen, true);
    TK_SaveData::Instance().showAd();
    LoadScene::SceneName = std::string(sceneName(NextScene));
}

// Loads the previous scene directly by name and leaves the shared `SceneName` untouched, unlike
// PlayLevel.
void TK_LevelSelection::BackBtn() {
    tk::setActive(loadingscreen1, true);
    TK_SaveData::Instance().showAd();
    engine().loadScene(sceneName(PreviousScene));
}

// Requests the video and leaves the lock as it is; the overlay and the stored flag change in
// unlockMode(3). With no mediator there is nothing to request.
void TK_LevelSelection::mode3Unlocked() {
    if (!tk::findAdMediator(engine())) return;
    tk::requestRewardVideo(engine(), "Mode3");
}

void TK_LevelSelection::mode4Unlocked() {
    if (!tk::findAdMediator(engine())) return;
    tk::requestRewardVideo(engine(), "Mode4");
    unlockMode(4);
}

// Changes the overlay for the current visit and the preference for later ones. Numbers other than
// 3 and 4 are ignored.
void TK_LevelSelection::unlockMode(int modeNumber) {
    if (modeNumber == 4) {
        tk::setActive(mode4locked, false);
        engine().prefs().setInt("UnlockMode4", 2);
    } else if (modeNumber == 3) {
        tk::setActive(mode3Locked, false);
        engine().prefs().setInt("UnlockMode3", 2);
    }
}

void TK_LevelSelection::LevelStart() { startSequence(levelStartSequence()); }

// Loads `NextScene` without LoadScene's shared name or its progress display. The operation is kept
// in a member, so it stays referenced while the sequence is suspended on it.
sd::Sequence TK_LevelSelection::levelStartSequence() {
    async = engine().loadSceneAsync(sceneName(NextScene));
    co_await sd::WaitFor{async};
}
