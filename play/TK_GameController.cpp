/*
 * Runs one level of the gameplay scene from spawning the car to the result dialogue. On start it
 * places the car, keeps the current level's object and, for a timed level, starts a clock that
 * ticks once a second. A finish or a run-out clock invokes its event and starts a sequence that
 * waits a second, calls for an ad, freezes time and opens the dialogue. The level index is kept in
 * TK_SaveData, so moving on means changing it there and reloading the scene.
 */
#include "play/TK_GameController.h"

#include <cstdio>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/ToInt.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "play/Wallet.h"
#include "state/StoredIndex.h"
#include "state/TK_SaveData.h"

SD_REGISTER(TK_GameController)

namespace {
// The last level index NextBtn counts up to before it picks a random level.
constexpr int kLastLevelIndex = 29;

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
}  // namespace

void TK_GameController::awake() { instance = sd::Ref<TK_GameController>(this); }

void TK_GameController::start() {
    playableLevels = engine().prefs().getInt("Playablelevels1");
    spawnCar();
    // Sets isTimerEnabled and LevelTime from the level record, so it must run before the timer
    // check below; values set in the scene are overwritten.
    activateLevel();
    // Pausing and both result dialogues leave the time scale at 0, and the next level is loaded
    // from there, so it is put back to 1 here.
    engine().time().timeScale = 1;
    engine().service<sd::Audio>().setPaused(false);
    LevelStartEvent.invoke();
    if (isTimerEnabled) invokeRepeating("GameTimer", 0, 1);
}

sd::GameObject* TK_GameController::chosenCarTemplate() const {
    const int carnum = engine().prefs().getInt("carnum");
    // An index within the list whose slot is empty also falls back to the first slot.
    if (carnum >= 0 && static_cast<size_t>(carnum) < players.size() &&
        players[static_cast<size_t>(carnum)])
        return players[static_cast<size_t>(carnum)].get();
    return players.empty() ? nullptr : players.front().get();
}

Level_Data* TK_GameController::currentLevel() {
    if (levels.empty()) return nullptr;
    // A reference, so the repaired index is written back to TK_SaveData and later readers see it:
    // with 5 levels, 7 becomes 4 and -2 becomes 0.
    int& current = TK_SaveData::Instance().CurrentLevel;
    if (current < 0 || static_cast<size_t>(current) >= levels.size()) {
        const int fallback = current < 0 ? 0 : static_cast<int>(levels.size()) - 1;
        sd::logWarning(sd::cat("TK_GameController: level ", current, " is not in the level list (",
                               levels.size(), " levels); playing level ", fallback, " instead"));
        current = fallback;
    }
    return &levels[static_cast<size_t>(current)];
}

void TK_GameController::spawnCar() {
    sd::PreferenceStore& prefs = engine().prefs();
    // The first reader of the run's mode: one outside 1 to 7 would leave the scene without a
    // car in place or a route, so it falls back to stunt levels.
    const int modes = checkedStoredIndex(prefs, "modes", 1, 7, 1, "TK_GameController");
    if (!players.empty()) {
        const int carnum = checkedStoredIndex(
            prefs, "carnum", 0, static_cast<int>(players.size()) - 1, 0, "TK_GameController");
        // The result is not used here. The call comes before chosenCarTemplate so that the lookup
        // finds the car already built.
        tk::playedTemplate(players, static_cast<size_t>(carnum), makeCar);
    }
    sd::GameObject* tmpl = chosenCarTemplate();
    if (!tmpl) {
        sd::logError("TK_GameController: no car templates in the scene");
        return;
    }
    // Only mode 2 uses the level's spawn point. The template itself is moved there, and the copy
    // made below takes its place from the template, so the other modes share the same instantiate
    // call.
    if (modes == 2) {
        Level_Data* level = currentLevel();
        if (sd::GameObject* spawn = level ? level->SpawnPoint.get() : nullptr) {
            tmpl->transform().setPositionAndRotation(spawn->transform().position(),
                                                     spawn->transform().rotation());
        } else {
            sd::logWarning(
                "TK_GameController: the level has no spawn point; the car starts at its own place");
        }
    }
    engine().instantiate(*tmpl, tmpl->transform().position(), tmpl->transform().rotation());
}

void TK_GameController::activateLevel() {
    Level_Data* level = currentLevel();
    // The distance from the start of the vector gives back the index currentLevel settled on,
    // after any repair.
    const size_t current = level ? static_cast<size_t>(level - levels.data()) : levels.size();
    for (size_t i = 0; i < levels.size(); ++i) {
        sd::GameObject* obj = levels[i].LevelObject.get();
        if (!obj) continue;
        // The other levels' objects are destroyed, not hidden, so switching level needs a scene
        // reload.
        if (i == current)
            obj->setActive(true);
        else
            engine().destroy(*obj);
    }
    isTimerEnabled = level && level->isTimeBased;
    LevelTime = level ? static_cast<float>(level->Seconds + level->Minutes * 60) : 0.0f;
}

void TK_GameController::GameTimer() {
    if (TimerPaused) return;
    // Subtracts before showing, so a 90 second level first reads 01:29. The clock steps past 0 to
    // -1 so that the LevelTime == 0 branch below runs on a single tick; stopping at 0 would fail
    // the level again every second.
    if (LevelTime >= 0) LevelTime -= 1;
    const int whole = sd::toInt(LevelTime);
    seconds = whole % 60;
    minutes = whole / 60;
    // Once the clock has run out it rests at -1; it still reads 00:00.
    time = twoDigits(std::max(minutes, 0)) + ":" + twoDigits(std::max(seconds, 0));
    sd::Text* label = Game_Elements.Timer_txt.get();
    if (label) label->text = time;
    if (LevelTime > 0 && LevelTime <= 15) {
        if (label) label->color = sd::Color::red();
        return;
    }
    if (LevelTime == 0) {
        tk::setActive(Game_Elements.levelFailedText, true);
        LevelFailedEvent.invoke();
        startSequence(failedSequence());
    }
}

sd::Sequence TK_GameController::failedSequence() {
    co_await sd::WaitSeconds{1.0f};
    TK_SaveData::Instance().showAd();
    // Time freezes only after the wait, so the game runs on for a second behind the failed text.
    engine().time().timeScale = 0;
    tk::setActive(Game_Elements.levelFailedText, false);
    tk::setActive(Game_Elements.LevelFailed, true);
}

void TK_GameController::levelCompleted() {
    checkLevelReward();
    TK_SaveData& save = TK_SaveData::Instance();
    // Progress moves only when the level finished is the newest one reached; replaying an earlier
    // level changes nothing. With playableLevels at 10, finishing level 10 raises Level to 11, and
    // from there this check stops it.
    if (save.Level() == save.CurrentLevel && playableLevels >= save.Level())
        save.Level(tk::addAmounts(save.Level(), 1, "Level"));
    tk::setActive(Game_Elements.levelCompleteText, true);
    LevelCompleteEvent.invoke();
    startSequence(completeSequence());
}

sd::Sequence TK_GameController::completeSequence() {
    co_await sd::WaitSeconds{1.0f};
    TK_SaveData::Instance().showAd();
    engine().time().timeScale = 0;
    tk::setActive(Game_Elements.levelCompleteText, false);
    tk::setActive(Game_Elements.LevelComplete, true);
}

void TK_GameController::checkLevelReward() {
    Level_Data* level = currentLevel();
    if (!level) return;
    Game_Dialogues& ui = Game_Elements;
    if (!level->isRewardBase) {
        tk::setActive(ui.gameCompleteRewardCoinsObj, false);
        tk::setActive(ui.gameCompleteRewardGemsObj, false);
        tk::setActive(ui.doubleRewardBtn, false);
        return;
    }
    TK_SaveData& save = TK_SaveData::Instance();
    // Coins and gems are judged separately: an amount of zero or less hides its own object and
    // grants nothing.
    if (level->coinReward <= 0) {
        tk::setActive(ui.gameCompleteRewardCoinsObj, false);
    } else {
        tk::setLabel(ui.levelCompleteReward, std::to_string(level->coinReward));
        save.Coins(tk::addAmounts(save.Coins(), level->coinReward, "coins"));
    }
    if (level->gemReward <= 0) {
        tk::setActive(ui.gameCompleteRewardGemsObj, false);
        return;
    }
    // Without the gem label there is no gem reward.
    if (ui.levelCompleteGem) {
        tk::setLabel(ui.levelCompleteGem, std::to_string(level->gemReward));
        save.Gems(tk::addAmounts(save.Gems(), level->gemReward, "gems"));
    }
}

void TK_GameController::doubleTheReward() {
    Level_Data* level = currentLevel();
    if (!level) return;
    TK_SaveData& save = TK_SaveData::Instance();
    // The record keeps the doubled values for the rest of the scene.
    level->coinReward = tk::multiplyAmounts(level->coinReward, 2, "coinReward");
    level->gemReward = tk::multiplyAmounts(level->gemReward, 2, "gemReward");
    tk::setLabel(Game_Elements.levelCompleteReward, std::to_string(level->coinReward));
    // The plain reward was already paid by checkLevelReward, so only the added half is paid here:
    // 100 becomes 200 on the label and 100 more goes to the save.
    save.Coins(tk::addAmounts(save.Coins(), level->coinReward / 2, "coins"));
    // As with the reward itself, no gems are granted without the gem label.
    if (Game_Elements.levelCompleteGem) {
        tk::setLabel(Game_Elements.levelCompleteGem, std::to_string(level->gemReward));
        save.Gems(tk::addAmounts(save.Gems(), level->gemReward / 2, "gems"));
    }
    // Hiding the button matters because another call would double the already doubled record.
    tk::setActive(Game_Elements.doubleRewardBtn, false);
}

// Only asks for the video. The payout is in doubleTheReward, which this method does not call.
void TK_GameController::doubleRewardBtn() { tk::requestRewardVideo(engine(), "2xReward"); }

void TK_GameController::NextBtn() {
    TK_SaveData& save = TK_SaveData::Instance();
    // Index 28 steps to 29; from 29 on the pick is 6 to 28, as range leaves out its upper bound.
    // If the list is shorter, currentLevel pulls the index back after the reload.
    if (save.CurrentLevel < kLastLevelIndex)
        save.CurrentLevel += 1;
    else
        save.CurrentLevel = engine().random().range(6, 29);
    sd::logInfo(sd::cat("CurrentLevel ", save.CurrentLevel, " stuntLevels ",
                        engine().prefs().getInt("stuntLevels")));
    tk::setActive(Game_Elements.LoadingScreen, true);
    reloadScene();
}

void TK_GameController::restart() {
    tk::playClickSound(engine());
    tk::setActive(Game_Elements.LoadingScreen, true);
    reloadScene();
}

void TK_GameController::mainMenu() {
    tk::playClickSound(engine());
    TK_SaveData::Instance().showAd();
    tk::setActive(Game_Elements.LoadingScreen, true);
    engine().loadScene(std::string(sceneName(MainMenu)));
}

void TK_GameController::reloadScene() {
    engine().loadScene(std::string(engine().activeSceneName()));
}

void TK_GameController::setCarAudio(bool on) {
    // spawnCar keeps no handle on the car it makes, so the body is reached through Custom; without
    // one the call does nothing.
    Custom* game = Custom::instance.get();
    sd::Rigidbody* body = game ? game->corolla_car.get() : nullptr;
    if (!body) return;
    if (sd::GameObject* audio = body->gameObject().findChild("All Audio Sources"))
        audio->setActive(on);
    else
        sd::logWarning("TK_GameController: the car has no \"All Audio Sources\" child");
}

void TK_GameController::gamePause() {
    // The pause works through the time scale; TimerPaused is left as it is here and in resume.
    engine().time().timeScale = 0;
    setCarAudio(false);
    tk::setActive(Game_Elements.PauseMenu, true);
}

void TK_GameController::resume() {
    setCarAudio(true);
    engine().time().timeScale = 1;
    tk::setActive(Game_Elements.PauseMenu, false);
}
