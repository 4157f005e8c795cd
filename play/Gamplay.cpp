/*
 * Runs one visit to the gameplay scene, from setup to result. start reads the paint, car, mode and
 * level from the preferences, switches the scene's objects for that mode, and puts the car in play
 * at its start pose. A completion or failure report then schedules the matching dialogue, and the
 * flag failed keeps the two dialogues to one interstitial between them. Gold is paid in
 * Level_Completed for a first clear and once more in onReward after a video; clearPaid and
 * doublePaid tie the second payment to the first. Pausing, slow motion and resuming all work
 * through the engine's time scale, so each way out of them sets it back to 1.
 */
#include "play/Gamplay.h"

#include <algorithm>
#include <optional>

#include "ads/AdCalls.h"
#include "frontend/SceneLoading.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/look/Renderer.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/CarBomb.h"
#include "play/Countdown_Timer.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "play/Wallet.h"
#include "state/StoredIndex.h"

SD_REGISTER(Gamplay)

bool paintColour(int index, sd::Color& out) {
    // The position in this table is the meaning of the stored "selectedcolor", so inserting or
    // reordering entries would change the paint players have already chosen.
    static constexpr sd::Color kPaints[] = {
        {1, 1, 1, 1},                       // white
        {1, 0.92156863f, 0.015686275f, 1},  // yellow
        {0.5f, 0.5f, 0.5f, 1},              // gray
        {1, 0, 0, 1},                       // red
        {0, 0, 0, 1},                       // black
        {0, 0, 1, 1},                       // blue
    };
    // On a refused index the output colour is left untouched; the caller has to look at the result
    // before using it.
    if (index < 0 || index >= static_cast<int>(std::size(kPaints))) return false;
    out = kPaints[index];
    return true;
}

void Gamplay::describe(sd::Describe<Gamplay>& d) {
    // The scheduled steps delayStunt, showComplete and showFailed are listed as operations under
    // the same names that invoke is given further down, so a rename has to be made in both places.
    d.field("newcar", &Gamplay::newcar)
        .field("pause", &Gamplay::pause)
        .field("carnumb", &Gamplay::carnumb)
        .field("stuntLevels", &Gamplay::stuntLevels)
        .field("HondaCar", &Gamplay::HondaCar)
        .field("PoliceTakeDown", &Gamplay::PoliceTakeDown)
        .field("Map", &Gamplay::Map)
        .field("LevelCompleteDialogue", &Gamplay::LevelCompleteDialogue)
        .field("LevelFailDG", &Gamplay::LevelFailDG)
        .field("GamePlay_UI", &Gamplay::GamePlay_UI)
        .field("StuntPositions", &Gamplay::StuntPositions)
        .field("Levels", &Gamplay::Levels)
        .field("stuntTimer", &Gamplay::stuntTimer)
        .field("ControlObject", &Gamplay::ControlObject)
        .field("ItsSpawn", &Gamplay::ItsSpawn)
        .field("ITSMangaer", &Gamplay::ITSMangaer)
        .field("GameRunning", &Gamplay::GameRunning)
        .field("Score", &Gamplay::Score)
        .field("HighScore", &Gamplay::HighScore)
        .field("front_cam", &Gamplay::front_cam)
        .field("env_game", &Gamplay::env_game)
        .field("speed_cam_hide", &Gamplay::speed_cam_hide)
        .field("mission_circle", &Gamplay::mission_circle)
        .field("speed_cam", &Gamplay::speed_cam)
        .field("traffic_spawner", &Gamplay::traffic_spawner)
        .field("trafic_manager", &Gamplay::trafic_manager)
        .field("rcc_canvas", &Gamplay::rcc_canvas)
        .field("double_cash_btn", &Gamplay::double_cash_btn)
        .field("timeres_", &Gamplay::timeres_)
        .field("police_mission_hide", &Gamplay::police_mission_hide)
        .field("speedycamera", &Gamplay::speedycamera)
        .field("police_missions", &Gamplay::police_missions)
        .field("map", &Gamplay::map)
        .field("police_cars", &Gamplay::police_cars)
        .field("car_pos", &Gamplay::car_pos)
        .field("police_sound", &Gamplay::police_sound)
        .field("hide_Volumeon", &Gamplay::hide_Volumeon)
        .field("hide_Volumeoff", &Gamplay::hide_Volumeoff)
        .field("failed", &Gamplay::failed)
        .field("_nosObject", &Gamplay::_nosObject)
        .field("isMuted", &Gamplay::isMuted)
        .field("PoliceCar", &Gamplay::PoliceCar)
        .field("PolicePositions", &Gamplay::PolicePositions)
        .field("SpawnedCar", &Gamplay::SpawnedCar)
        .field("doubleCashReward", &Gamplay::doubleCashReward)
        .op("Level_Completed", &Gamplay::Level_Completed)
        .op("Level_Failed", &Gamplay::Level_Failed)
        .op("SpawnPoliceCar", &Gamplay::SpawnPoliceCar)
        .op("PoliceRun", &Gamplay::PoliceRun)
        .op("delayStunt", &Gamplay::delayStunt)
        .op("showComplete", &Gamplay::showComplete)
        .op("showFailed", &Gamplay::showFailed)
        .op("DoubleCash", &Gamplay::DoubleCash)
        .op("dbl_cash", &Gamplay::dbl_cash)
        .op("NextLevel", &Gamplay::NextLevel)
        .op("menu", &Gamplay::menu)
        .op("Restart", &Gamplay::Restart)
        .op("Pause", &Gamplay::Pause)
        .op("ResumeGame", &Gamplay::ResumeGame)
        .op("BacktoMenu", &Gamplay::BacktoMenu)
        .op("ApplyBrake", &Gamplay::ApplyBrake)
        .op("ReleaseBrake", &Gamplay::ReleaseBrake)
        .op("Voulme", &Gamplay::Voulme)
        .op("stering_controller", &Gamplay::stering_controller)
        .op("tilt_controller", &Gamplay::tilt_controller)
        .op("arrow_controller", &Gamplay::arrow_controller)
        .op("OpenLink", &Gamplay::OpenLink);
}

namespace {

void place(sd::GameObject& car, const sd::GameObject& at) {
    const sd::Transform& t = at.transform();
    // A car with a controller is moved through placeAt, and the plain transform is set only for an
    // object that has none.
    if (auto* c = car.getComponent<sd::CarController>())
        c->placeAt(t.position(), t.rotation());
    else
        car.transform().setPositionAndRotation(t.position(), t.rotation());
}

// An index read from the store that must address LIST: out of range falls back to FALLBACK
// with a warning instead of reading past the list.
template <class List>
int checkedIndex(int value, const List& list, int fallback, std::string_view key) {
    // The fallback is returned unchecked, so the caller must know it fits the list. start does so
    // by asking only when police_cars is not empty, which makes index 0 valid. The stored value is
    // not corrected here.
    if (value >= 0 && value < static_cast<int>(list.size())) return value;
    sd::logWarning(sd::cat("Gamplay: stored \"", key, "\" ", value, " is out of range (",
                           list.size(), " entries); using ", fallback));
    return fallback;
}

}  // namespace

void Gamplay::awake() {
    instance = sd::Ref<Gamplay>(this);
    engine().time().timeScale = 1;
    // The scene-assigned car goes to the first stunt start point (stuntLevels is still 0).
    if (HondaCar && !StuntPositions.empty() && StuntPositions[0])
        place(HondaCar->gameObject(), *StuntPositions[0]);
}

void Gamplay::onEnable() {
    // The token is kept because onDisable needs it to take this handler off again; rewards are
    // heard only between the two calls.
    rewardToken_ = AdCalls::add_OnRewardCompleted(*this, &Gamplay::onReward);
}

void Gamplay::onDisable() {
    if (rewardToken_) AdCalls::remove_OnRewardCompleted(rewardToken_);
    // Clearing the token keeps a second disable from removing the same subscription twice.
    rewardToken_ = {};
}

void Gamplay::start() {
    sd::Engine& e = engine();
    auto& prefs = e.prefs();
    auto& settings = e.service<sd::CarSystem>().settings;

    // 1. Paint: the cars' bodies share their first material with newcar's.
    sd::Color paint;
    // The colour goes onto the shared material, not onto one car, so one write repaints every body
    // that uses it, whichever car is selected below.
    if (paintColour(prefs.getInt("selectedcolor"), paint)) {
        if (sd::GameObject* car = newcar.get())
            if (auto* r = car->getComponentInChildren<sd::Renderer>(true))
                if (auto m = r->sharedMaterial()) m->setColor(paint);
    } else {
        // Logged when the stored colour index lies outside 0 to 5; the material then keeps the
        // colour it has.
        sd::logWarning("Incorrect intelligence level.");
    }

    // 2.
    tk::setActive(front_cam, false);
    // Taken as stored for now. Only stunt mode uses it as an index, and it is brought into range
    // there before the first lookup.
    stuntLevels = prefs.getInt("stuntLevels");
    carnumb = prefs.getInt("selectedCar");
    if (!police_cars.empty()) carnumb = checkedIndex(carnumb, police_cars, 0, "selectedCar");
    // This is null when the list is empty or the chosen entry is unset, which is why the uses of
    // car below test it first.
    sd::GameObject* car = playerCar();

    // 3. The mode's objects.
    // A mode outside 1 to 4 would set nothing up; free roam is the one a player can go on from.
    const int mode = checkedStoredIndex(prefs, "mode", 1, 4, 1, "Gamplay");
    // Modes 1 to 3 share the one start point car_pos. Stunt mode does not call this and places the
    // car by level instead.
    auto toStart = [&] {
        if (car && car_pos) place(*car, *car_pos);
    };
    if (mode == 1) {
        settings.behavior = sd::car::HandlingProfile::Simulator;
        tk::reportEvent(e, "freemode");
        toStart();
        tk::setActive(mission_circle, true);
        tk::setActive(speed_cam, true);
        tk::setActive(traffic_spawner, true);
        tk::setActive(trafic_manager, true);
        tk::setActive(police_missions, false);
    } else if (mode == 2) {
        tk::setActive(traffic_spawner, false);
        tk::setActive(trafic_manager, false);
        // Besides creating the police car, this shows Map and hides mission_circle and speed_cam,
        // so the branch does not switch those itself.
        PoliceRun();
        settings.behavior = sd::car::HandlingProfile::Simulator;
        tk::reportEvent(e, "policeescape");
        toStart();
        tk::setActive(police_mission_hide, false);
        tk::setActive(speedycamera, true);
        tk::setActive(police_missions, true);
        tk::setActive(map, false);
    } else if (mode == 3) {
        settings.behavior = sd::car::HandlingProfile::Simulator;
        if (car)
            if (CarBomb* bomb = CarBomb::on(*car)) bomb->arm();
        // It is the parent of each label that gets activated, so whatever else sits under that
        // parent appears with it. A label without a parent is skipped.
        for (const sd::Ref<sd::Text>& label : {Score, HighScore})
            if (label)
                if (sd::Transform* parent = label->transform().parent())
                    parent->gameObject().setActive(true);
        GameRunning = true;
        tk::reportEvent(e, "bombmode");
        toStart();
        tk::setActive(mission_circle, false);
        tk::setActive(speed_cam, false);
        tk::setActive(traffic_spawner, true);
        tk::setActive(trafic_manager, true);
        tk::setActive(police_mission_hide, false);
        tk::setActive(police_missions, false);
    }
    if (mode >= 1 && mode <= 3) {
        tk::setActive(police_sound, true);
        if (_nosObject) _nosObject->setEnabled(true);
    }

    // 4. Stunt mode.
    if (mode == 4) {
        // The driving interface stays hidden through the opening; delayStunt brings it back and
        // undoes the stuntTimer and ControlObject switches made below.
        tk::setActive(GamePlay_UI, false);
        tk::setActive(speed_cam_hide, false);
        tk::setActive(ITSMangaer, false);
        tk::setActive(ItsSpawn, false);
        // The stunt levels' top speed is set on the scene's own car, the City Hatch (whose
        // 165 km/h it lifts a little); a car the player bought keeps the top speed paid for.
        if (HondaCar)
            if (auto* c = HondaCar->gameObject().getComponent<sd::CarController>())
                c->maxspeed = 170;
        tk::setActive(stuntTimer, true);
        tk::setActive(ControlObject, false);
        tk::setActive(env_game, false);
        if (!Levels.empty()) {
            // Out of range plays the nearer end of the list, the first level or the last, and
            // is saved so: the events, the respawn point and Next all go by the level played.
            stuntLevels =
                checkedStoredIndex(prefs, "stuntLevels", 0, static_cast<int>(Levels.size()) - 1,
                                   std::nullopt, "Gamplay");
            const int level = stuntLevels;
            if (Levels[level]) e.instantiate(*Levels[level], {}, {});
            // The stunt start pose: the start point of the level being played.
            if (car && level < static_cast<int>(StuntPositions.size()) && StuntPositions[level])
                place(*car, *StuntPositions[level]);
        }
        // The 5.5 seconds are the time stuntTimer stays up before the controls appear, so a longer
        // or shorter opening needs this number changed with it.
        invoke("delayStunt", 5.5f);
        tk::setActive(mission_circle, false);
        tk::setActive(speed_cam, false);
        tk::setActive(police_sound, true);
        if (_nosObject) _nosObject->setEnabled(true);
        tk::reportEvent(e, "stuntmode");
        // Events count levels from 1 while the index counts from 0: index 0 is reported as
        // "StuntStart1". The completion and failure events use the same shift.
        tk::reportEvent(e, sd::cat("StuntStart", stuntLevels + 1));
    }

    // 5. The mission countdown waits for a mission.
    if (auto* timer = e.findObjectOfType<Countdown_Timer>(true)) timer->setEnabled(false);

    // 6. The car in play.
    if (car) {
        // From here HondaCar means the car in play, which is what the brake buttons act on. The
        // switch has to stay after the stunt branch: made earlier, the top speed of 170 would land
        // on the selected car instead of the scene's own. The car is activated last, once it has
        // been placed.
        HondaCar = sd::Ref<sd::Rigidbody>(car->getComponent<sd::Rigidbody>());
        car->setActive(true);
    }
}

sd::GameObject* Gamplay::playerCar() const {
    // Covers an empty list too, where carnumb still holds the unchecked stored value.
    if (carnumb < 0 || carnumb >= static_cast<int>(police_cars.size())) return nullptr;
    return police_cars[carnumb].get();
}

void Gamplay::delayStunt() {
    tk::setActive(GamePlay_UI, true);
    tk::setActive(stuntTimer, false);
    tk::setActive(ControlObject, true);
}

void Gamplay::PoliceRun() {
    tk::setActive(Map, true);
    SpawnPoliceCar();
}

void Gamplay::SpawnPoliceCar() {
    // Both objects are hidden even if no police car can be created below.
    tk::setActive(mission_circle, false);
    tk::setActive(speed_cam, false);
    // Reinforcements come from a random police post.
    std::vector<sd::GameObject*> posts;
    // Unset entries are dropped first, so the random pick cannot land on one and each usable post
    // has its place in the draw.
    for (const auto& p : PolicePositions)
        if (p) posts.push_back(p.get());
    if (!PoliceCar || posts.empty()) return;
    sd::GameObject* post =
        posts[static_cast<size_t>(engine().random().range(0, static_cast<int>(posts.size())))];
    // SpawnedCar refers to the latest police car only; a further call creates another without
    // removing the one before.
    SpawnedCar = sd::Ref<sd::GameObject>(&engine().instantiate(
        *PoliceCar, post->transform().position(), post->transform().rotation()));
}

void Gamplay::interstitial() {
    if (AdMediator* ads = tk::findAdMediator(engine())) ads->Unity_Admob();
}

void Gamplay::Level_Completed() {
    sd::Engine& e = engine();
    auto& prefs = e.prefs();
    tk::reportEvent(e, sd::cat("StuntComplete", stuntLevels + 1));
    // The finish plays at half speed until showComplete restores normal time, so that step must
    // still run after this one.
    e.time().timeScale = 0.5f;
    const int unlocked = prefs.getInt("unlockedStuntLevel");
    if (unlocked <= 20) {
        // Only the first clear of the newest open level pays. With 4 stored and 4 unlocked, 5
        // opens and 300 gold is added; a repeated report compares 4 with 5 and pays nothing, while
        // clearPaid stays set from the first. The last value that can pay is 20, which raises the
        // key to 21 and closes this block for good.
        if (prefs.getInt("stuntLevels") == unlocked) {
            clearPaid = true;
            prefs.setInt("unlockedStuntLevel", unlocked + 1);
            prefs.setInt("GoldAmount",
                         tk::addAmounts(prefs.getInt("GoldAmount"), 300, "GoldAmount"));
        }
        tk::setActive(hide_Volumeon, false);
        tk::setActive(hide_Volumeoff, false);
    }
    // The double-gold video doubles a clear that paid; a replay of a level cleared before paid
    // nothing, so there is nothing to double and no button.
    tk::setActive(double_cash_btn, clearPaid && !doublePaid);
    invoke("showComplete", 1.0f);
}

void Gamplay::showComplete() {
    tk::setActive(LevelCompleteDialogue, true);
    tk::setActive(GamePlay_UI, false);
    engine().time().timeScale = 1;
    // Despite its name, failed is set after a clear as well: it marks that a result has been
    // shown. If a completion and a failure are both reported in one run, the second dialogue still
    // opens but asks for no second ad.
    if (!failed) interstitial();
    failed = true;
}

void Gamplay::Level_Failed() {
    // The other modes have no level to name, so a failure there sends no event.
    if (engine().prefs().getInt("mode") == 4)
        tk::reportEvent(engine(), sd::cat("StuntFail", stuntLevels + 1));
    tk::setActive(hide_Volumeon, false);
    tk::setActive(hide_Volumeoff, false);
    invoke("showFailed", 0.2f);
}

void Gamplay::showFailed() {
    tk::setActive(LevelFailDG, true);
    // A completion report may have left the game at half speed, so the failure path restores
    // normal time as well.
    engine().time().timeScale = 1;
    if (!failed) interstitial();
    failed = true;
}

void Gamplay::DoubleCash() {
    // Nothing is paid here. The request carries the tag "doublecash", and the gold is added in
    // onReward when a completed reward comes back with that tag.
    tk::requestRewardVideo(engine(), "doublecash");
    if (AdMediator* ads = tk::findAdMediator(engine())) ads->clearOneTime();
}

void Gamplay::onReward(const std::string& tag) {
    // The double-cash video pays the stunt clear's reward once more: only after a clear that
    // paid in this visit, and once.
    if (tag != "doublecash" || doublePaid) return;
    if (!clearPaid) {
        sd::logWarning(
            "Gamplay: no clear paid gold in this run; the double-gold video pays nothing");
        return;
    }
    doublePaid = true;
    auto& prefs = engine().prefs();
    // The amount is the field doubleCashReward, separate from the 300 written in Level_Completed;
    // changing the clear's reward means changing both if the video is still to double it.
    prefs.setInt("GoldAmount",
                 tk::addAmounts(prefs.getInt("GoldAmount"), doubleCashReward, "GoldAmount"));
    dbl_cash();
}

void Gamplay::dbl_cash() { tk::setActive(double_cash_btn, false); }

void Gamplay::NextLevel() {
    auto& prefs = engine().prefs();
    prefs.setInt("gotolevel", 1);
    // This may go one past the end, and start corrects it on the next visit: with three levels,
    // Next from index 2 stores 3, which is then brought back to 2, so the last level is played
    // again.
    prefs.setInt("stuntLevels", stuntLevels + 1);
    menu();
}

void Gamplay::menu() {
    engine().time().timeScale = 1;  // the pause panel's Menu leaves a stopped game
    loadThroughLoadingScene(engine(), "MainMenu");
}

void Gamplay::Restart() {
    // The stored mode, car and level are left alone, so the reloaded scene sets up the same run
    // from its beginning.
    engine().time().timeScale = 1;
    loadThroughLoadingScene(engine(), "Gameplay");
}

void Gamplay::Pause() {
    // Pausing stops the game, as in the other gameplay scenes: the police stop ramming a
    // paused player. Resuming (or picking controls on the panel) starts it again.
    engine().time().timeScale = 0;
    tk::setActive(pause, true);
    // Unlike the result dialogues, this is not held back by failed: each pause asks for an
    // interstitial.
    interstitial();
    tk::setActive(timeres_, false);
}

void Gamplay::ResumeGame() {
    // The control pickers below end here as well, so a change made here affects them too.
    engine().time().timeScale = 1;
    tk::setActive(pause, false);
    tk::setActive(timeres_, true);
}

void Gamplay::ApplyBrake() {
    // Braking is done by raising the body's drag to 1, twenty times the 0.05 that ReleaseBrake
    // sets. It does not go through the car controller.
    if (HondaCar) HondaCar->setDrag(1);
}

void Gamplay::ReleaseBrake() {
    // A fixed value, not the drag the body had before, so a car set up with another drag has 0.05
    // after its first braking.
    if (HondaCar) HondaCar->setDrag(0.05f);
}

void Gamplay::Voulme() {
    isMuted = !isMuted;
    // The flag is flipped first and its new value passed on: false becomes true and the audio is
    // paused, and the next press lets it run again.
    engine().service<sd::Audio>().setPaused(isMuted);
}

void Gamplay::stering_controller() {
    // The choice is written to the car system's settings, not to the preferences; the two pickers
    // below do the same with their own value.
    engine().service<sd::CarSystem>().settings.mobileController =
        sd::car::MobileControl::SteeringWheel;
    ResumeGame();
}

void Gamplay::tilt_controller() {
    engine().service<sd::CarSystem>().settings.mobileController = sd::car::MobileControl::Tilt;
    ResumeGame();
}

void Gamplay::arrow_controller() {
    engine().service<sd::CarSystem>().settings.mobileController =
        sd::car::MobileControl::TouchButtons;
    ResumeGame();
}

void Gamplay::OpenLink(std::string link) {
    // The click is reported before the browser is opened, and the link is passed on exactly as the
    // caller gave it.
    tk::reportEvent(engine(), "GPAdClicked");
    tk::openInBrowser(engine(), link);
}
