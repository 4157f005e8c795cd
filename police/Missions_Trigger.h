#pragma once
// The free-roam mission circle: standing in it offers the thief mission; accepting types the
// briefing, spawns the thief's car at a random place and starts the mission countdown; a
// retry after a failed mission restores the offer.
#include <vector>

#include "platform/core/Engine.h"

class Dialough;

class Missions_Trigger : public sd::Behaviour {
    SD_COMPONENT(Missions_Trigger, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> Mission_1;
    std::vector<sd::Ref<sd::GameObject>> thiefcar;
    std::vector<sd::Ref<sd::GameObject>> ThiefPositions;
    sd::Ref<sd::GameObject> mytrigger, speed_cam, traffic_car, dialogue;
    sd::Ref<Dialough> Instruction;
    sd::Ref<sd::GameObject> mission_window, cruzer, timetext, missionfailed, objcar, speedycam,
        minimap, mission_circle, volumeOn, volumeOff, Rcc_cam;

    void onTriggerEnter(sd::Collider& other) override;
    void onTriggerExit(sd::Collider& other) override;
    void Thiefcar_play();
    void dlog_m_1();
    void dlog_mission_1();
    void Refresh_the_game();

    static void describe(sd::Describe<Missions_Trigger>& d);
};

// The briefing typed when the mission is accepted.
inline constexpr const char* kThiefBriefing =
    "Mission ...! Catch the Thief.The Thief is running.He has stolen 1 Lac Dollars from Your "
    "Property.Catch the "
    "thief by Hiting His Car";
