#pragma once
// The run controller of the mode scene "Gameplay". One scene serves four modes stored under
// "mode": 1 free roam with missions and traffic, 2 police escape, 3 bomb mode, 4 one stunt
// level. It picks and paints the player's car, shows the objects of the mode, spawns police
// cars for the wanted-star logic, shows the complete and failed dialogues, and serves the
// pause, brake, volume and control-scheme buttons.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/ui/Text.h"
#include "state/StaticEvent.h"

class Gamplay : public sd::Behaviour {
    SD_COMPONENT(Gamplay, sd::Behaviour)
  public:
    static inline sd::Ref<Gamplay> instance;

    sd::Ref<sd::GameObject> newcar;
    sd::Ref<sd::GameObject> pause;
    sd::Ref<sd::Rigidbody> HondaCar;
    sd::Ref<sd::GameObject> PoliceTakeDown;
    sd::Ref<sd::GameObject> Map;
    sd::Ref<sd::GameObject> LevelCompleteDialogue, LevelFailDG;
    sd::Ref<sd::GameObject> GamePlay_UI;
    std::vector<sd::Ref<sd::GameObject>> StuntPositions;
    std::vector<sd::Ref<sd::GameObject>> Levels;
    sd::Ref<sd::GameObject> stuntTimer;
    sd::Ref<sd::GameObject> ControlObject;
    sd::Ref<sd::GameObject> ItsSpawn, ITSMangaer;
    bool GameRunning = false;
    sd::Ref<sd::Text> Score, HighScore;
    sd::Ref<sd::GameObject> front_cam;
    sd::Ref<sd::GameObject> env_game;
    sd::Ref<sd::GameObject> speed_cam_hide;
    sd::Ref<sd::GameObject> mission_circle, speed_cam;
    sd::Ref<sd::GameObject> traffic_spawner, trafic_manager;
    sd::Ref<sd::GameObject> rcc_canvas;
    sd::Ref<sd::GameObject> double_cash_btn;
    sd::Ref<sd::GameObject> timeres_;
    sd::Ref<sd::GameObject> police_mission_hide, speedycamera, police_missions, map;
    std::vector<sd::Ref<sd::GameObject>> police_cars;
    sd::Ref<sd::GameObject> car_pos;
    sd::Ref<sd::GameObject> police_sound;
    sd::Ref<sd::GameObject> hide_Volumeon, hide_Volumeoff;
    sd::Ref<sd::Behaviour> _nosObject;
    // Police reinforcements: a copy of PoliceCar at one of PolicePositions, kept as SpawnedCar.
    sd::Ref<sd::GameObject> PoliceCar;
    std::vector<sd::Ref<sd::GameObject>> PolicePositions;
    sd::Ref<sd::GameObject> SpawnedCar;
    int doubleCashReward = 300;  // what the "doublecash" video pays, once per scene

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void Level_Completed();
    void Level_Failed();
    void SpawnPoliceCar();
    void PoliceRun();
    void delayStunt();
    void showComplete();
    void showFailed();

    void DoubleCash();
    void dbl_cash();
    void NextLevel();
    void menu();
    void Restart();
    void Pause();
    void ResumeGame();
    void BacktoMenu() {}
    void ApplyBrake();
    void ReleaseBrake();
    void Voulme();
    void stering_controller();
    void tilt_controller();
    void arrow_controller();
    void OpenLink(std::string link);

    int carIndex() const { return carnumb; }
    int stuntLevel() const { return stuntLevels; }

    static void describe(sd::Describe<Gamplay>& d);

  private:
    void interstitial();
    void onReward(const std::string& tag);
    sd::GameObject* playerCar() const;

    int carnumb = 0;
    int stuntLevels = 0;
    bool failed = false;
    bool isMuted = false;
    bool doublePaid = false;
    bool clearPaid = false;  // this visit's clear paid its gold
    EventToken rewardToken_;
};

// The four modes the run controller serves, by their stored "mode" number.
enum class SceneMode { FreeRoam = 1, PoliceEscape = 2, Bomb = 3, Stunt = 4 };

// The paint table the colour picker and the run controller share (index = "selectedcolor");
// false for an index outside it.
bool paintColour(int index, sd::Color& out);
