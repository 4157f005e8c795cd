#pragma once
// The run controller of the TK gameplay scene. One scene serves seven modes, chosen before the
// scene loads through the preference "modes": 1 stunt levels, 2 car attack, 3 endless stunt,
// 4 test drive, 5 to 7 drift on track A, B, C. It finds the car TK_GameController spawned,
// places it for the mode, sets the handling profile and runs the mode's timeline; the car's
// trigger handler reports completion and failure to it, and it shows the result dialogues,
// runs the continue offer, counts car-attack hits and switches the control scheme.
#include <optional>
#include <string>
#include <vector>

#include "ads/RewardOwners.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/StuntMedals.h"
#include "play/TemplateList.h"

class Custom : public sd::Behaviour, public ContinueOffer {
    SD_COMPONENT(Custom, sd::Behaviour)
  public:
    // The scene's run controller, set when it starts.
    static inline sd::Ref<Custom> instance;

    using ObjRef = sd::Ref<sd::GameObject>;

    ObjRef otherlight;
    ObjRef _1stmodelight;
    std::vector<ObjRef> driftenvironments;  // templates for modes 5, 6, 7
    ObjRef currentdriftenv;
    ObjRef attackscount;  // carries the label of cars left to hit
    ObjRef infiniteObjective;
    ObjRef objectiveUI;  // child 0 / child 0 holds the objective label
    ObjRef attackcomplUI;
    ObjRef respawnbutton;
    ObjRef continuebutton;   // child 0 / child 1 holds the countdown label
    ObjRef infinite_screen;  // carries an animation
    ObjRef its1, its2;
    ObjRef levelfailed1;
    ObjRef car_pos;
    sd::Ref<sd::Rigidbody> corolla_car;
    ObjRef My_corolla_car;
    std::vector<ObjRef> Levels;  // stunt level templates, "Level " + (index + 1)
    int stuntLevels = 0;
    // The level the scene was built to play in modes 1 and 3 when it is not the one the saved
    // game selects (a track chosen from elsewhere); unset, they play the stored "stuntLevels"
    // and the endless track. Set by the scene's builder, not a scene field.
    std::optional<int> chosenLevel;
    // A player's track played at that place: its records are kept under the track's own keys,
    // it carries its own title, and finishing it leaves the saved game's level progress alone.
    // Set by the scene's builder with chosenLevel.
    std::optional<tk::StuntRecordId> chosenRecord;
    std::string chosenTitle;
    // Where the stunt run being played keeps its record.
    tk::StuntRecordId recordId() const;
    // Build the real template of a stunt level or a drift environment the scene holds only a
    // stand-in for (play/TemplateList.h). Set by the scene's builder, not scene fields.
    tk::TemplateMaker makeLevel, makeDriftEnvironment;
    std::vector<ObjRef> PolicePositions;
    ObjRef env_other_mode, env_stunts_mode;
    ObjRef stuntTimer;
    ObjRef ControlObject;
    ObjRef LevelCompleteDialogue, LevelFailDG;
    ObjRef SpawnedCar;
    ObjRef policeCar;
    ObjRef double_cash_btn;
    ObjRef objectl;  // start point of the current stunt level
    int currentlevel = 0;
    ObjRef dlight;
    bool wing = false;
    ObjRef driftsystem;
    ObjRef controlbuttons;
    ObjRef carpos_1;
    sd::Ref<sd::Text> time;  // test-drive clock
    ObjRef levelbutton;
    float timee2 = 0;
    ObjRef reeedembutton;
    ObjRef levelstext;  // child 0 holds the title label
    sd::Ref<sd::AudioSource> coinsa, positions;
    sd::AudioClip coinssound, positionsound, Explosion, Helicopter;
    ObjRef pause_button;
    bool iscontinue = false;
    int timetocontinue = 3;
    sd::Ref<sd::Button> animskipbutton;
    int attackcount = 0;

    // Declared for the scene; no operation uses them.
    int mode = 0;
    ObjRef car;
    std::vector<ObjRef> StuntPositions;
    ObjRef mini_map, camneraa, spawner;
    float distance = 0;
    ObjRef finishend, cameraaa;
    sd::Ref<sd::Text> driftscore, driftcoins, levelfailecoins;
    ObjRef levelscom, animskip, cameraoriginal;
    bool onetime = false;
    bool isinfinity = false;
    int i = 0;

    void start() override;
    void update() override;

    // Reported by the car's trigger handler and the traffic cars.
    void Level_Completed();
    void Level_Failed();
    void continueif();
    void driftfail();
    void infinite_complete();
    void coinsoundd();
    void positionsoundd();
    void attackcar();
    void explosionsound();

    // Buttons and scene hooks.
    void skipanimation();
    void continuead();
    void DoubleCash();
    void dbl_cash();
    void stering_controller();
    void tilt_controller();
    void arrow_controller();
    void jump_to();
    void respawner();
    void thisfunc();
    void PoliceRun();
    void SpawnPoliceCar();
    void openlink(std::string link);
    void trails() {}

    // Scheduled steps.
    void delayStunt();
    void carkine();
    void continuecountdown();
    void continuefunc();
    // The "respawn" video was watched: the offer closes, its countdown stopped and back at 3.
    void closeContinueOffer() override;
    void attackcomplete();

    bool hasFailed() const { return failed; }
    // The car's trigger handler: the car crossed the finish line (the stunt run's clock stops).
    void finishReached();
    // The stunt run's time and medal as kept when it was completed; none before.
    const std::optional<tk::StuntFinish>& stuntFinish() const { return stuntFinish_; }
    // The intro camera set of the created stunt level (its child 1 / child 0).
    sd::GameObject* introSet() const { return intro_.get(); }

    static void describe(sd::Describe<Custom>& d);

  private:
    void runMode(int modes);
    void setupStuntLevel();
    void createDriftEnvironment(size_t index);
    void placeCar(sd::GameObject* at);
    void placeAtLevelStart();
    void setCarKinematic(bool on);
    void releaseStuntCar();
    void keepStuntFinish();
    int checkedStuntLevel(int index) const;
    sd::Sequence hideAfter(ObjRef obj, float seconds);
    sd::Sequence releaseCar();
    sd::Sequence completeSequence();
    sd::Sequence failedSequence();
    sd::Sequence stopInfiniteAnimation();

    bool failed = false;
    ObjRef intro_;
    // The mode as last read from the preferences, kept while they stay unchanged.
    const sd::PreferenceStore* prefsRead_ = nullptr;
    std::uint64_t prefsRevision_ = 0;
    int modes_ = 0;
    // The stunt run's clock, in game time of the fixed steps: from the car's first release
    // after the intro to the finish line.
    double releasedAt_ = -1, finishedAt_ = -1;
    std::optional<tk::StuntFinish> stuntFinish_;
};
