/*
 * Shows the Mission_1 object while the player is inside a trigger volume and holds the steps of a
 * thief chase as separately callable operations. Thiefcar_play() opens the briefing, dlog_m_1()
 * spawns the thief, dlog_mission_1() starts the countdown, and Refresh_the_game() stops the
 * countdown and removes the thief. The steps do not call one another, so their order is up to the
 * caller; objcar carries the spawned thief from one step to the next.
 */
#include "police/Missions_Trigger.h"

#include "platform/base/Log.h"
#include "platform/physics/Components.h"
#include "play/Countdown_Timer.h"
#include "play/Show.h"
#include "police/Dialough.h"

SD_REGISTER(Missions_Trigger)

void Missions_Trigger::describe(sd::Describe<Missions_Trigger>& d) {
    d.field("Mission_1", &Missions_Trigger::Mission_1)
        .field("thiefcar", &Missions_Trigger::thiefcar)
        .field("ThiefPositions", &Missions_Trigger::ThiefPositions)
        .field("mytrigger", &Missions_Trigger::mytrigger)
        .field("speed_cam", &Missions_Trigger::speed_cam)
        .field("traffic_car", &Missions_Trigger::traffic_car)
        .field("dialogue", &Missions_Trigger::dialogue)
        .field("Instruction", &Missions_Trigger::Instruction)
        .field("mission_window", &Missions_Trigger::mission_window)
        .field("cruzer", &Missions_Trigger::cruzer)
        .field("timetext", &Missions_Trigger::timetext)
        .field("missionfailed", &Missions_Trigger::missionfailed)
        .field("objcar", &Missions_Trigger::objcar)
        .field("speedycam", &Missions_Trigger::speedycam)
        .field("minimap", &Missions_Trigger::minimap)
        .field("mission_circle", &Missions_Trigger::mission_circle)
        .field("volumeOn", &Missions_Trigger::volumeOn)
        .field("volumeOff", &Missions_Trigger::volumeOff)
        .field("Rcc_cam", &Missions_Trigger::Rcc_cam)
        .op("Thiefcar_play", &Missions_Trigger::Thiefcar_play)
        .op("dlog_m_1", &Missions_Trigger::dlog_m_1)
        .op("dlog_mission_1", &Missions_Trigger::dlog_mission_1)
        .op("Refresh_the_game", &Missions_Trigger::Refresh_the_game);
}

void Missions_Trigger::onTriggerEnter(sd::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    tk::setActive(Mission_1, true);
    tk::setActive(volumeOn, false);
    tk::setActive(volumeOff, false);
}

// Mirrors onTriggerEnter(): the volume buttons are hidden just as long as Mission_1 is shown.
void Missions_Trigger::onTriggerExit(sd::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    tk::setActive(Mission_1, false);
    tk::setActive(volumeOn, true);
    tk::setActive(volumeOff, true);
}

void Missions_Trigger::Thiefcar_play() {
    tk::setActive(mytrigger, false);
    tk::setActive(speed_cam, false);
    tk::setActive(traffic_car, false);
    tk::setActive(mission_window, false);
    tk::setActive(dialogue, true);
    // The dialogue object is activated before the typing starts on its bar.
    if (Instruction) Instruction->ShowDlgBar(kThiefBriefing);
}

void Missions_Trigger::dlog_m_1() {
    // Unset references are filtered out first, so the random picks below cannot land on an empty
    // entry, and the warning also covers lists that hold nothing but unset ones.
    std::vector<sd::GameObject*> cars, points;
    for (auto& c : thiefcar)
        if (c) cars.push_back(c.get());
    for (auto& p : ThiefPositions)
        if (p) points.push_back(p.get());
    if (cars.empty() || points.empty()) {
        sd::logWarning("Missions_Trigger: no thief car or spawn point; the mission has no thief");
        return;
    }
    sd::Random& rnd = engine().random();
    // The upper bound of range() is exclusive, so three cars give an index of 0 to 2. The
    // emptiness test above guarantees at least one choice for both draws.
    sd::GameObject* tmpl = cars[static_cast<size_t>(rnd.range(0, static_cast<int>(cars.size())))];
    sd::GameObject* at = points[static_cast<size_t>(rnd.range(0, static_cast<int>(points.size())))];
    // One thief at a time: a second confirm replaces the first.
    if (objcar) engine().destroy(*objcar);
    // Keeps the spawned copy, not the template, so that destroying objcar later leaves the cars in
    // thiefcar available for another round. Only the position is taken from the spawn point; its
    // rotation is not used.
    objcar = sd::Ref<sd::GameObject>(&engine().instantiate(*tmpl, at->transform().position(), {}));
    tk::setActive(minimap, true);
}

void Missions_Trigger::dlog_mission_1() {
    tk::setActive(cruzer, true);
    tk::setActive(timetext, true);
    // A scene without a countdown still gets the rest of the mission setup.
    if (auto* timer = engine().findObjectOfType<Countdown_Timer>(true)) {
        timer->setEnabled(true);
        timer->timerunnig = true;
    }
    tk::setActive(mission_circle, false);
    tk::setActive(Rcc_cam, false);
}

void Missions_Trigger::Refresh_the_game() {
    engine().time().timeScale = 1;
    if (auto* timer = engine().findObjectOfType<Countdown_Timer>(true)) {
        timer->setEnabled(false);
        tk::setActive(timer->mission_1, true);
        timer->timer_txt();
    }
    tk::setActive(missionfailed, false);
    tk::setActive(speedycam, true);
    tk::setActive(cruzer, false);
    if (objcar) engine().destroy(*objcar);
    // Drops the reference along with the car, so the next dlog_m_1() finds no earlier thief to
    // destroy.
    objcar = {};
    tk::setActive(minimap, false);
    tk::setActive(mission_circle, true);
}
