/*
 * Runs one play session: when the component starts it finds the player car, reads the stored mode
 * and lets runMode build that mode's scene. The stunt modes create a level, freeze the car during
 * an intro, release it and time the run until the finish. Car attack, the test drive and the drift
 * environments mostly switch scene objects and place the car. Afterwards the result, continue and
 * car attack operations, called by name or by other classes, open panels and write progress to the
 * preference store. Short delays run as sequences or named invokes, so several steps overlap in
 * time.
 */
#include "play/Custom.h"

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/ToInt.h"
#include "platform/car/CarComponents.h"
#include "platform/look/Animation.h"
#include "platform/look/RenderSettings.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/BoostTrails.h"
#include "play/CarTriggerHandler.h"
#include "play/DriftScoring.h"
#include "play/RunArchive.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "play/StuntMedalPanel.h"
#include "play/StuntProgress.h"
#include "play/TK_GameController.h"
#include "state/PrefKeys.h"
#include "state/StoredIndex.h"
#include "state/TK_SaveData.h"

SD_REGISTER(Custom)

namespace {
using tk::kEndlessStuntLevel;
using tk::kLastRegularStuntLevel;

// Follows child indexes downwards, so {1, 0} means the first child of the second child. A missing
// step ends the walk with null, and the last result is returned unchecked, so callers must handle
// null.
sd::GameObject* childOf(sd::GameObject* g, std::initializer_list<size_t> path) {
    for (size_t i : path) {
        if (!g) return nullptr;
        g = g->child(i);
    }
    return g;
}
}  // namespace

void Custom::describe(sd::Describe<Custom>& d) {
    // The op names are also the strings this class passes to invoke, invokeRepeating and
    // cancelInvoke, such as "delayStunt" and "continuecountdown". Keep the spellings in step when
    // renaming one.
    d.field("otherlight", &Custom::otherlight)
        .field("_1stmodelight", &Custom::_1stmodelight)
        .field("driftenvironments", &Custom::driftenvironments)
        .field("currentdriftenv", &Custom::currentdriftenv)
        .field("attackscount", &Custom::attackscount)
        .field("infiniteObjective", &Custom::infiniteObjective)
        .field("objectiveUI", &Custom::objectiveUI)
        .field("attackcomplUI", &Custom::attackcomplUI)
        .field("respawnbutton", &Custom::respawnbutton)
        .field("continuebutton", &Custom::continuebutton)
        .field("infinite_screen", &Custom::infinite_screen)
        .field("its1", &Custom::its1)
        .field("its2", &Custom::its2)
        .field("levelfailed1", &Custom::levelfailed1)
        .field("car_pos", &Custom::car_pos)
        .field("corolla_car", &Custom::corolla_car)
        .field("My_corolla_car", &Custom::My_corolla_car)
        .field("Levels", &Custom::Levels)
        .field("stuntLevels", &Custom::stuntLevels)
        .field("PolicePositions", &Custom::PolicePositions)
        .field("env_other_mode", &Custom::env_other_mode)
        .field("env_stunts_mode", &Custom::env_stunts_mode)
        .field("stuntTimer", &Custom::stuntTimer)
        .field("ControlObject", &Custom::ControlObject)
        .field("LevelCompleteDialogue", &Custom::LevelCompleteDialogue)
        .field("LevelFailDG", &Custom::LevelFailDG)
        .field("SpawnedCar", &Custom::SpawnedCar)
        .field("policeCar", &Custom::policeCar)
        .field("double_cash_btn", &Custom::double_cash_btn)
        .field("failed", &Custom::failed)
        .field("objectl", &Custom::objectl)
        .field("currentlevel", &Custom::currentlevel)
        .field("dlight", &Custom::dlight)
        .field("wing", &Custom::wing)
        .field("driftsystem", &Custom::driftsystem)
        .field("controlbuttons", &Custom::controlbuttons)
        .field("carpos_1", &Custom::carpos_1)
        .field("time", &Custom::time)
        .field("levelbutton", &Custom::levelbutton)
        .field("timee2", &Custom::timee2)
        .field("reeedembutton", &Custom::reeedembutton)
        .field("levelstext", &Custom::levelstext)
        .field("coinsa", &Custom::coinsa)
        .field("positions", &Custom::positions)
        .field("coinssound", &Custom::coinssound)
        .field("positionsound", &Custom::positionsound)
        .field("Explosion", &Custom::Explosion)
        .field("Helicopter", &Custom::Helicopter)
        .field("pause_button", &Custom::pause_button)
        .field("iscontinue", &Custom::iscontinue)
        .field("timetocontinue", &Custom::timetocontinue)
        .field("animskipbutton", &Custom::animskipbutton)
        .field("attackcount", &Custom::attackcount)
        .field("mode", &Custom::mode)
        .field("car", &Custom::car)
        .field("StuntPositions", &Custom::StuntPositions)
        .field("mini_map", &Custom::mini_map)
        .field("camneraa", &Custom::camneraa)
        .field("spawner", &Custom::spawner)
        .field("distance", &Custom::distance)
        .field("finishend", &Custom::finishend)
        .field("cameraaa", &Custom::cameraaa)
        .field("driftscore", &Custom::driftscore)
        .field("driftcoins", &Custom::driftcoins)
        .field("levelfailecoins", &Custom::levelfailecoins)
        .field("levelscom", &Custom::levelscom)
        .field("animskip", &Custom::animskip)
        .field("cameraoriginal", &Custom::cameraoriginal)
        .field("onetime", &Custom::onetime)
        .field("isinfinity", &Custom::isinfinity)
        .field("i", &Custom::i)
        .op("Level_Completed", &Custom::Level_Completed)
        .op("Level_Failed", &Custom::Level_Failed)
        .op("continueif", &Custom::continueif)
        .op("driftfail", &Custom::driftfail)
        .op("infinite_complete", &Custom::infinite_complete)
        .op("coinsoundd", &Custom::coinsoundd)
        .op("positionsoundd", &Custom::positionsoundd)
        .op("attackcar", &Custom::attackcar)
        .op("explosionsound", &Custom::explosionsound)
        .op("skipanimation", &Custom::skipanimation)
        .op("continuead", &Custom::continuead)
        .op("DoubleCash", &Custom::DoubleCash)
        .op("dbl_cash", &Custom::dbl_cash)
        .op("stering_controller", &Custom::stering_controller)
        .op("tilt_controller", &Custom::tilt_controller)
        .op("arrow_controller", &Custom::arrow_controller)
        .op("jump_to", &Custom::jump_to)
        .op("respawner", &Custom::respawner)
        .op("thisfunc", &Custom::thisfunc)
        .op("PoliceRun", &Custom::PoliceRun)
        .op("SpawnPoliceCar", &Custom::SpawnPoliceCar)
        .op("openlink", &Custom::openlink)
        .op("trails", &Custom::trails)
        .op("delayStunt", &Custom::delayStunt)
        .op("carkine", &Custom::carkine)
        .op("continuecountdown", &Custom::continuecountdown)
        .op("continuefunc", &Custom::continuefunc)
        .op("attackcomplete", &Custom::attackcomplete);
}

// Resets the per-run state first, then resolves the car, and calls runMode last because the mode
// setup places that car and freezes it through corolla_car.
void Custom::start() {
    sd::PreferenceStore& prefs = engine().prefs();
    iscontinue = false;
    i = 0;
    isinfinity = false;
    timetocontinue = 3;
    prefs.setInt("coinscount", 0);

    // The car TK_GameController spawned before this component started.
    if (TK_GameController* gc = TK_GameController::instance.get()) {
        if (sd::GameObject* tmpl = gc->chosenCarTemplate()) {
            // The car is looked up by name: a template named "A" is expected in the scene as
            // "A(Clone)". Renaming the spawned copy before this point would leave both car
            // references empty, and the mode would then run without moving or freezing a car.
            sd::GameObject* spawned = engine().find(tmpl->name + "(Clone)");
            My_corolla_car = ObjRef(spawned);
            corolla_car =
                sd::Ref<sd::Rigidbody>(spawned ? spawned->getComponent<sd::Rigidbody>() : nullptr);
        }
    }
    if (!My_corolla_car) sd::logError("Custom: the player car was not found in the scene");

    // The boost controller's trail effects.
    if (BoostTrails* nos = BoostTrails::instance.get()) {
        auto tagged = [this](std::string_view tag) {
            std::vector<sd::Ref<sd::GameObject>> out;
            for (sd::GameObject* g : engine().findGameObjectsWithTag(tag)) out.emplace_back(g);
            return out;
        };
        nos->setTrails(tagged("trials"), tagged("trails"));
    }

    // The stored value acts as a switch: 0 or less mutes, anything above plays at full volume.
    engine().service<sd::Audio>().setVolume(prefs.getInt("sound") <= 0 ? 0.0f : 1.0f);

    prefs.setInt("Playablelevels", static_cast<int>(Levels.size()) - 1);
    // Both registrations come before runMode, so code that is called during the mode setup can
    // already reach this component.
    instance = sd::Ref<Custom>(this);
    ContinueOffer::instance = this;
    onetime = true;
    stuntLevels = prefs.getInt("stuntLevels");
    // The bounds 1 and 7 match the cases of runMode. A new mode needs a case there and a wider
    // range here.
    const int modes = checkedStoredIndex(prefs, "modes", 1, 7, 1, "Custom");
    sd::logInfo(sd::cat("modes ", modes));

    runMode(modes);
}

// Expects a mode that start has already checked. Modes 1 and 3 share the stunt setup, 2 is the car
// attack, 4 the timed drive, and 5 to 7 are the drift environments 0 to 2.
void Custom::runMode(int modes) {
    sd::PreferenceStore& prefs = engine().prefs();
    auto& carSettings = engine().service<sd::CarSystem>().settings;
    switch (modes) {
        case 1:
            // Stunt mode plays the levels that end in a finish; the endless track is mode 3's.
            if (chosenLevel)
                stuntLevels = *chosenLevel;
            else if (!Levels.empty())
                stuntLevels = checkedStoredIndex(
                    prefs, "stuntLevels", 0,
                    std::min(kLastRegularStuntLevel, static_cast<int>(Levels.size()) - 1),
                    std::nullopt, "Custom");
            if (animskipbutton) animskipbutton->gameObject().setActive(false);
            tk::setActive(levelstext, true);
            // The order matters: setupStuntLevel creates the level and sets objectl from it, and
            // placeAtLevelStart then moves the car to that point. ControlObject stays off until
            // delayStunt turns it on.
            setupStuntLevel();
            placeAtLevelStart();
            tk::setActive(ControlObject, false);
            break;
        case 2: {
            attackcount = 0;
            // The target is kept in the store because attackcar raises it by 10 each time it is
            // reached, so the objective text and the counter start from the current goal.
            const int target = prefs.getInt("carsattack");
            if (sd::Text* label = tk::labelOf(attackscount.get()))
                label->text = std::to_string(target);
            tk::setActive(reeedembutton, true);
            tk::vibrate(engine());
            tk::setActive(objectiveUI, true);
            if (sd::Text* label = tk::labelOf(childOf(objectiveUI.get(), {0, 0})))
                label->text =
                    sd::cat("Hit ", target, " cars at speed of 120 Km / h to unlock next car.");
            startSequence(hideAfter(objectiveUI, 1.0f));
            tk::setActive(its1, true);
            tk::setActive(its2, true);
            tk::setActive(dlight, false);
            tk::setActive(levelbutton, true);
            carSettings.behavior = sd::car::HandlingProfile::Simulator;
            placeCar(car_pos.get());
            break;
        }
        case 3:
            if (animskipbutton) animskipbutton->gameObject().setActive(false);
            tk::vibrate(engine());
            tk::setActive(infiniteObjective, true);
            startSequence(hideAfter(infiniteObjective, 1.0f));
            tk::setActive(reeedembutton, false);
            tk::setActive(respawnbutton, true);
            stuntLevels = chosenLevel.value_or(kEndlessStuntLevel);  // in memory only
            isinfinity = true;
            setupStuntLevel();
            placeAtLevelStart();
            tk::setActive(ControlObject, false);
            break;
        case 4:
            // The test drive keeps its pause button: its panel is the way out before the clock
            // runs down.
            if (time) time->gameObject().setActive(true);
            // Seconds on the clock; update counts them down and leaves for the menu once they run
            // out.
            timee2 = 50;
            tk::setActive(dlight, false);
            carSettings.behavior = sd::car::HandlingProfile::Drift;
            tk::reportEvent(engine(), "freemode");
            // Here carpos_1 is still the point assigned in the scene. The drift modes overwrite it
            // with the start point of the environment they create.
            placeCar(carpos_1.get());
            // The drive does not change the player's chosen car.
            prefs.setInt("carnum", prefs.getInt("precar"));
            break;
        case 5:
            tk::setActive(otherlight, false);
            tk::setActive(_1stmodelight, true);
            engine().service<sd::RenderSettings>().setReflectionIntensity(0);
            tk::setActive(env_other_mode, false);
            createDriftEnvironment(0);
            break;
        case 6:
            tk::setActive(env_other_mode, false);
            createDriftEnvironment(1);
            break;
        case 7:
            tk::setActive(env_other_mode, false);
            createDriftEnvironment(2);
            break;
        default:
            break;
    }
}

// Turns any index into one to play, provided the list is not empty; setupStuntLevel returns before
// this call when it is. A null entry counts as missing too.
int Custom::checkedStuntLevel(int index) const {
    const int count = static_cast<int>(Levels.size());
    if (index >= 0 && index < count && Levels[static_cast<size_t>(index)]) return index;
    // Repeated skips can push the stored index past the list. The last level with a finish is
    // played instead: finishing it moves on the way finishing the last level always does.
    int fallback = index < 0 ? 0 : std::min(kLastRegularStuntLevel, count - 1);
    sd::logWarning(sd::cat("Custom: stunt level ", index, " is not in the level list (", count,
                           " levels); playing level ", fallback + 1, " instead"));
    return fallback;
}

// Prepares a stunt run for modes 1 and 3. It expects stuntLevels to be set and leaves objectl,
// intro_ and currentlevel describing the created level. The level template must have its start
// point as child 0 and its intro as the first child of child 1.
void Custom::setupStuntLevel() {
    tk::setActive(env_other_mode, false);
    tk::setActive(env_stunts_mode, true);
    tk::setActive(controlbuttons, false);
    tk::setActive(pause_button, false);
    tk::setActive(stuntTimer, true);
    if (animskipbutton) animskipbutton->gameObject().setActive(true);

    // The intro's timeline: the car is frozen at 0.5 s, released by releaseCar at 5.01 s, and the
    // controls and pause button return at 5.5 s. The release has to stay before the controls, or
    // the player would steer a frozen car.
    invoke("delayStunt", 5.5f);
    invoke("carkine", 0.5f);

    if (Levels.empty()) {
        sd::logError("Custom: no stunt levels in the scene");
        return;
    }
    // The corrected index is written back because the level number, the record id and the failure
    // report are all derived from stuntLevels.
    stuntLevels = checkedStuntLevel(stuntLevels);
    const sd::GameObject* tmpl =
        tk::playedTemplate(Levels, static_cast<size_t>(stuntLevels), makeLevel);
    if (!tmpl) {
        sd::logError("Custom: no stunt level template to create");
        return;
    }
    sd::GameObject& level = engine().instantiate(*tmpl, sd::Vec3::zero(), sd::Quat::identity());

    // The shown number counts from 1, so index 0 reads "Level 1". A run with a chosen record shows
    // its own title instead.
    currentlevel = stuntLevels + 1;
    if (sd::Text* title = tk::labelOf(childOf(levelstext.get(), {0})))
        title->text = chosenRecord ? chosenTitle : sd::cat("Level ", currentlevel);

    objectl = ObjRef(level.child(0));
    intro_ = ObjRef(childOf(&level, {1, 0}));
    if (!objectl) sd::logWarning(sd::cat("Custom: ", level.name, " has no start point (child 0)"));
    tk::setActive(intro_, true);
    // The intro panel shows the level's medal times and the saved best; the endless track has
    // no medals.
    if (sd::GameObject* panel = stuntTimer.get())
        if (auto* medals = panel->getComponentInChildren<StuntMedalPanel>(true)) {
            const tk::StuntRecordId id = recordId();
            medals->gameObject().setActive(id.times.has_value());
            medals->showSaved(id);
        }
    startSequence(releaseCar());
}

// The normal end of the intro. The sequence is not cancelled when the player skips, so it still
// runs afterwards; releaseStuntCar keeps the first release time in that case.
sd::Sequence Custom::releaseCar() {
    co_await sd::WaitSeconds{5.01f};
    tk::setActive(intro_, false);
    releaseStuntCar();
}

// Reached from both releaseCar and skipanimation. A negative releasedAt_ means not yet released,
// so the second call cannot restart the run's clock.
void Custom::releaseStuntCar() {
    setCarKinematic(false);
    if (releasedAt_ < 0) releasedAt_ = engine().time().fixedTime;
}

// Keeps the first crossing after the release; crossings before the release and repeated ones are
// ignored. It uses the same fixed-step clock as the release, so the two times can be subtracted.
void Custom::finishReached() {
    if (releasedAt_ >= 0 && finishedAt_ < 0) finishedAt_ = engine().time().fixedTime;
}

// Records the stunt time once per run, and in mode 1 only: stuntFinish_ blocks a second record,
// and a run whose car was never released has no start time. When no finish crossing was noted, the
// current fixed time is the end.
void Custom::keepStuntFinish() {
    if (stuntFinish_ || releasedAt_ < 0 || engine().prefs().getInt("modes") != 1) return;
    const double end = finishedAt_ >= 0 ? finishedAt_ : engine().time().fixedTime;
    // Seconds are rounded to whole milliseconds: a release at 12.0 and a finish at 47.25 give
    // 35250.
    const int ms = static_cast<int>(std::lround((end - releasedAt_) * 1000.0));
    const tk::StuntRecordId id = recordId();
    stuntFinish_ = tk::recordStuntFinish(engine().prefs(), id, ms);
    if (sd::GameObject* panel = LevelCompleteDialogue.get())
        if (auto* medals = panel->getComponentInChildren<StuntMedalPanel>(true))
            medals->showFinish(id, *stuntFinish_);
}

// The intro panel and the finish both take their id from here, so the best time shown and the one
// recorded belong to the same entry. Without a chosen record it depends on stuntLevels, which must
// already be corrected.
tk::StuntRecordId Custom::recordId() const { return chosenRecord ? *chosenRecord : tk::stuntRecordId(stuntLevels); }

// Moves the car to the position and rotation of the given object. A missing start point is logged
// here; a missing car returns silently because start has already logged it. A car with a
// CarController is placed through it rather than by writing the transform directly.
void Custom::placeCar(sd::GameObject* at) {
    sd::GameObject* carObj = My_corolla_car.get();
    if (!carObj || !at) {
        if (!at) sd::logWarning("Custom: no start point to place the car at");
        return;
    }
    const sd::Vec3 pos = at->transform().position();
    const sd::Quat rot = at->transform().rotation();
    if (auto* controller = carObj->getComponent<sd::CarController>())
        controller->placeAt(pos, rot);
    else
        carObj->transform().setPositionAndRotation(pos, rot);
}

void Custom::placeAtLevelStart() {
    engine().time().timeScale = 1;
    placeCar(objectl.get());
}

// A kinematic body ignores forces, so the car stands still while this is on. Without a rigidbody
// the call does nothing.
void Custom::setCarKinematic(bool on) {
    if (sd::Rigidbody* rb = corolla_car.get()) rb->setKinematic(on);
}

// Creates one drift environment and takes its child 0 as the car's start point. When the template
// is missing, it returns before the drift system is switched on or the car is moved.
void Custom::createDriftEnvironment(size_t index) {
    sd::GameObject* tmpl = tk::playedTemplate(driftenvironments, index, makeDriftEnvironment);
    if (!tmpl) {
        sd::logError(sd::cat("Custom: drift environment ", index, " is missing"));
        return;
    }
    sd::GameObject& env = engine().instantiate(*tmpl);
    currentdriftenv = ObjRef(&env);
    tk::setActive(driftsystem, true);
    carpos_1 = ObjRef(env.child(0));
    placeCar(carpos_1.get());
}

// The reference is taken by value because the sequence resumes after the caller has returned; the
// coroutine then owns its own copy.
sd::Sequence Custom::hideAfter(ObjRef obj, float seconds) {
    co_await sd::WaitSeconds{seconds};
    tk::setActive(obj, false);
}

void Custom::carkine() { setCarKinematic(true); }

// Ends the intro's restrictions, either 5.5 s into the run or early through skipanimation. After a
// skip the queued call still comes; it sets the same states again.
void Custom::delayStunt() {
    if (animskipbutton) animskipbutton->gameObject().setActive(false);
    tk::setActive(pause_button, true);
    tk::setActive(controlbuttons, true);
    tk::setActive(ControlObject, true);
    tk::setActive(stuntTimer, false);
}

// Does at once what the timeline would do later: controls back, intro hidden, car released. The
// run's time therefore starts at the skip and not at 5.01 s.
void Custom::skipanimation() {
    delayStunt();
    tk::setActive(intro_, false);
    releaseStuntCar();
}

void Custom::update() {
    const sd::PreferenceStore& prefs = engine().prefs();
    // The mode is read again only when the store's revision or the store itself has changed, which
    // saves a lookup by key on each frame. It still follows a mode change made during the scene.
    if (&prefs != prefsRead_ || prefs.revision() != prefsRevision_) {
        prefsRead_ = &prefs;
        prefsRevision_ = prefs.revision();
        modes_ = prefs.getInt("modes");
    }
    if (modes_ != 4) return;
    if (time) time->text = sd::cat("00:", sd::toInt(timee2));
    timee2 -= engine().time().deltaTime;
    if (timee2 <= 0) {
        TK_SaveData::Instance().showAd();
        // The loading screen and menu scene come from the game controller when there is one;
        // otherwise the menu scene from Scenes is loaded without a loading screen.
        if (TK_GameController* gc = TK_GameController::instance.get()) {
            tk::setActive(gc->Game_Elements.LoadingScreen, true);
            engine().loadScene(std::string(sceneName(gc->MainMenu)));
        } else {
            engine().loadScene(std::string(sceneName(Scenes::TK_MainMenu)));
        }
    }
}

// ---- Results -------------------------------------------------------------------------------

void Custom::Level_Completed() {
    if (auto* runs = engine().findService<RunArchive>()) runs->stuntRunEnded(true);
    // The time is taken before the sequence starts, so its two waits of 0.1 s are not counted when
    // no finish crossing was noted.
    keepStuntFinish();
    startSequence(completeSequence());
}

sd::Sequence Custom::completeSequence() {
    engine().time().timeScale = 1;
    tk::setActive(controlbuttons, true);
    co_await sd::WaitSeconds{0.1f};

    // A player's track is no step of the level series: the saved progress stays as it was.
    if (!chosenRecord) {
        sd::PreferenceStore& prefs = engine().prefs();
        // Progress is read from and written to the store, and stuntLevels keeps the level just
        // played, so the record id does not shift to the next one.
        const int played = prefs.getInt("stuntLevels");
        const int next = tk::nextStuntLevel(played, engine().random());
        if (played >= kLastRegularStuntLevel)
            sd::logInfo(sd::cat("Next stunt level after the last: ", next));
        prefs.setInt("stuntLevels", next);
        const int unlocked = prefs.getInt("unlockedStuntLevel");
        // The unlock moves by one step, and only when the next level directly follows the highest
        // unlocked one. With 3 unlocked, a next level of 4 raises it to 4, while 2 or 6 leaves it
        // at 3.
        if (unlocked <= kEndlessStuntLevel && next == unlocked + 1)
            prefs.setInt("unlockedStuntLevel", unlocked + 1);
    }

    co_await sd::WaitSeconds{0.1f};
    tk::setActive(My_corolla_car, false);
    tk::setActive(LevelCompleteDialogue, true);
    wing = true;
    engine().time().timeScale = 1;
    // Also set on success, so a failure that follows does not request an interstitial in
    // failedSequence.
    failed = true;
}

void Custom::Level_Failed() {
    if (engine().prefs().getInt("mode") == 4)
        tk::reportEvent(engine(), sd::cat("StuntFail", stuntLevels + 1));
    if (auto* runs = engine().findService<RunArchive>()) runs->stuntRunEnded(false);
    startSequence(failedSequence());
}

sd::Sequence Custom::failedSequence() {
    co_await sd::WaitSeconds{0.2f};
    tk::setActive(LevelFailDG, true);
    engine().time().timeScale = 1;
    // The flag is tested before it is set, so the first failure asks for an interstitial and
    // repeated ones do not.
    if (!failed) tk::requestInterstitial(engine());
    failed = true;
}

// ---- Continue offer ------------------------------------------------------------------------

void Custom::continueif() {
    tk::setActive(continuebutton, true);
    iscontinue = true;
    // A second offer in the same run restarts the countdown instead of adding a second tick.
    cancelInvoke("continuecountdown");
    // The first tick has no delay, so the label is refreshed as soon as the offer opens; the
    // others follow one second apart.
    invokeRepeating("continuecountdown", 0, 1);
}

// Shows the value first and then lowers it. From 3, the ticks show 3, 2, 1 and 0, and the fifth,
// four seconds after the first, brings the count to -2 and fails the level through continuefunc.
// With no open offer a tick refreshes the label and stops there.
void Custom::continuecountdown() {
    if (sd::Text* label = tk::labelOf(childOf(continuebutton.get(), {0, 1})))
        label->text = std::to_string(timetocontinue);
    if (!iscontinue) return;
    --timetocontinue;
    if (timetocontinue == -2) {
        continuefunc();
        cancelInvoke();
    }
}

void Custom::continuead() { tk::requestRewardVideo(engine(), "respawn"); }

// Withdraws the offer without failing the level. The repeating tick is left running, but with
// iscontinue false it no longer counts down, and the next continueif replaces it.
void Custom::closeContinueOffer() {
    tk::setActive(continuebutton, false);
    iscontinue = false;
    timetocontinue = 3;
}

// The offer ran out or was declined: the state is reset for a later offer, then the car's trigger
// handler fails the level.
void Custom::continuefunc() {
    timetocontinue = 3;
    iscontinue = false;
    tk::setActive(continuebutton, false);
    if (CarTriggerHandler* car = CarTriggerHandler::instance.get())
        car->levelfailed();
    else
        sd::logWarning("Custom: no car trigger handler to fail the level");
}

// ---- Car attack ----------------------------------------------------------------------------

void Custom::attackcar() {
    sd::PreferenceStore& prefs = engine().prefs();
    ++attackcount;
    const int target = prefs.getInt("carsattack");
    if (sd::Text* label = tk::labelOf(attackscount.get()))
        label->text = std::to_string(target - attackcount);
    if (attackcount == target) {
        prefs.setInt("carsattack", target + 10);
        tk::setActive(attackcomplUI, true);
        invoke("attackcomplete", 2.0f);
    }
}

// Runs 2 s after the target is reached, once the message has been seen. It unlocks the first car
// from 2 to 9 that is not yet owned: with 2 and 3 owned, that is 4. When all are owned nothing is
// unlocked, but the score is still completed.
void Custom::attackcomplete() {
    tk::setActive(attackcomplUI, false);
    sd::PreferenceStore& prefs = engine().prefs();
    for (int id = 2; id <= 9; ++id) {
        const std::string key = prefKey("UnlockedPlayer", id);
        if (!isPurchased(prefs.getString(key))) {
            prefs.setString(key, kPurchased);
            break;
        }
    }
    if (DriftScore* score = DriftScore::instance.get()) score->complete();
}

// ---- Other operations ----------------------------------------------------------------------

void Custom::infinite_complete() {
    engine().prefs().setString(prefKey("UnlockedPlayer", 10), kPurchased);
    tk::setActive(infinite_screen, true);
    if (sd::GameObject* screen = infinite_screen.get()) {
        if (auto* anim = screen->getComponent<sd::Animation>()) anim->setEnabled(true);
        startSequence(stopInfiniteAnimation());
    }
}

sd::Sequence Custom::stopInfiniteAnimation() {
    co_await sd::WaitSeconds{1.3f};
    // The screen is looked up again after the wait, since it may have been destroyed in the
    // meantime.
    if (sd::GameObject* screen = infinite_screen.get())
        if (auto* anim = screen->getComponent<sd::Animation>()) anim->setEnabled(false);
}

void Custom::driftfail() {
    tk::setActive(levelfailed1, true);
    if (DriftScore* score = DriftScore::instance.get()) score->fail();
}

void Custom::PoliceRun() { SpawnPoliceCar(); }

// Each call adds a car at a random spawn point and leaves earlier ones in the scene; SpawnedCar
// refers to the latest. The car takes the point's position but not its rotation, and an empty
// entry in the list spawns nothing.
void Custom::SpawnPoliceCar() {
    if (!policeCar || PolicePositions.empty()) {
        sd::logWarning("Custom: no police car or spawn points");
        return;
    }
    const int pick = engine().random().range(0, static_cast<int>(PolicePositions.size()));
    sd::GameObject* at = PolicePositions[static_cast<size_t>(pick)].get();
    if (!at) return;
    SpawnedCar =
        ObjRef(&engine().instantiate(*policeCar, at->transform().position(), sd::Quat::identity()));
}

void Custom::DoubleCash() {
    tk::requestRewardVideo(engine(), "doublecash");
    if (AdMediator* ads = tk::findAdMediator(engine())) ads->clearOneTime();
}

// The button is hidden right after the request, without waiting for the video's outcome.
void Custom::dbl_cash() {
    tk::requestRewardVideo(engine(), "");
    tk::setActive(double_cash_btn, false);
}

// This and the next two operations change the shared car settings in memory; they do not write the
// choice to the preference store.
void Custom::stering_controller() {
    engine().service<sd::CarSystem>().settings.mobileController =
        sd::car::MobileControl::SteeringWheel;
}

void Custom::tilt_controller() {
    engine().service<sd::CarSystem>().settings.mobileController = sd::car::MobileControl::Tilt;
}

void Custom::arrow_controller() {
    engine().service<sd::CarSystem>().settings.mobileController =
        sd::car::MobileControl::TouchButtons;
}

// The mode and car are stored before the restart because start reads the mode from the store.
void Custom::jump_to() {
    engine().prefs().setInt("modes", 2);
    engine().prefs().setInt("carnum", 7);
    if (TK_GameController* gc = TK_GameController::instance.get()) gc->restart();
}

void Custom::respawner() {
    if (CarTriggerHandler* car = CarTriggerHandler::instance.get())
        car->respawner2();
    else
        sd::logWarning("Custom: no car trigger handler to respawn the car");
}

void Custom::thisfunc() { setCarKinematic(true); }

void Custom::coinsoundd() {
    if (coinsa) coinsa->playOneShot(coinssound);
}

void Custom::positionsoundd() {
    if (positions) positions->playOneShot(positionsound);
}

// Uses two audio sources, one per clip, and a missing source silences its own clip without
// stopping the other.
void Custom::explosionsound() {
    if (coinsa) coinsa->playOneShot(Explosion);
    if (positions) positions->playOneShot(Helicopter);
}

void Custom::openlink(std::string link) { tk::openInBrowser(engine(), link); }
