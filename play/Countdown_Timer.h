#pragma once
// The mission countdown of the mode scene, 240 seconds by default, with the busted, mission and
// continue operations that the police and free-roam play call. The countdown restarts from its
// full length each time the component is enabled and stops when it is disabled.
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class Countdown_Timer : public sd::Behaviour {
    SD_COMPONENT(Countdown_Timer, sd::Behaviour)
  public:
    sd::Ref<sd::Text> timer;
    sd::Ref<sd::GameObject> lvlfailed;
    sd::Ref<sd::GameObject> timertxt;
    sd::Ref<sd::GameObject> cruser;
    sd::Ref<sd::GameObject> mission_1;
    sd::Ref<sd::GameObject> busted_car;
    bool timerunnig = true;  // running out of time fails the mission
    sd::Ref<sd::GameObject> mini_map;
    sd::Ref<sd::GameObject> mission_circle;
    sd::Ref<sd::GameObject> police_mission;
    sd::Ref<sd::GameObject> speedycam;
    sd::Ref<sd::GameObject> police_sound;

    void onEnable() override;
    void onDisable() override;

    void Mytime();
    void timer_txt();
    void busted();
    void continue_game();
    void mission_particle();
    void Hide_time() {}
    void timerEnded() {}

    float remaining() const { return time_remaining; }

    static void describe(sd::Describe<Countdown_Timer>& d) {
        d.field("countstartvalue", &Countdown_Timer::countstartvalue)
            .field("time_remaining", &Countdown_Timer::time_remaining)
            .field("timer", &Countdown_Timer::timer)
            .field("lvlfailed", &Countdown_Timer::lvlfailed)
            .field("timertxt", &Countdown_Timer::timertxt)
            .field("cruser", &Countdown_Timer::cruser)
            .field("mission_1", &Countdown_Timer::mission_1)
            .field("busted_car", &Countdown_Timer::busted_car)
            .field("timerunnig", &Countdown_Timer::timerunnig)
            .field("mini_map", &Countdown_Timer::mini_map)
            .field("mission_circle", &Countdown_Timer::mission_circle)
            .field("police_mission", &Countdown_Timer::police_mission)
            .field("speedycam", &Countdown_Timer::speedycam)
            .field("police_sound", &Countdown_Timer::police_sound)
            .op("Mytime", &Countdown_Timer::Mytime)
            .op("timer_txt", &Countdown_Timer::timer_txt)
            .op("busted", &Countdown_Timer::busted)
            .op("continue_game", &Countdown_Timer::continue_game)
            .op("mission_particle", &Countdown_Timer::mission_particle)
            .op("Hide_time", &Countdown_Timer::Hide_time)
            .op("timerEnded", &Countdown_Timer::timerEnded);
    }

  private:
    float countstartvalue = 240;
    float time_remaining = 0;
};
