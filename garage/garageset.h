#pragma once
// The garage screen of the TK family: browse the ten cars (one live display copy at a time on
// the display point), see their stat bars, name and price, buy a car with coins, take a locked
// car for a test drive after a rewarded video, and commit the shown car for play ("carnum").
//
// Index 9 is the roster's special last car: its own name text, its own display point, and no
// next arrow. Index 0 is the car shown when none is owned and is never re-locked. The arrows
// rest for 0.6 s after a change (1 s after a step back) before they can be pressed again.
#include <set>
#include <string>
#include <vector>

#include "ads/RewardOwners.h"
#include "garage/PlayerAttributes11.h"
#include "garage/Selection_Elements11.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class garageset : public sd::Behaviour, public TestDriveReward {
    SD_COMPONENT(garageset, sd::Behaviour)
  public:
    static constexpr int kLastCar = 9;

    sd::Ref<sd::GameObject> limotext;  // note shown while the last car is shown and locked
    sd::Ref<sd::Text> carname;         // its parent's child 0 shows for cars 0-8, child 1 for car 9
    sd::Ref<sd::Image> img;            // not read
    std::vector<sd::Ref<sd::GameObject>> cars;  // not read
    int currentcar = 0;
    sd::Ref<sd::GameObject> notenough;
    sd::Ref<sd::Button> button1;    // next car
    sd::Ref<sd::Button> prebutton;  // previous car
    bool lastcar = false;
    bool firstcar = false;
    sd::Ref<sd::GameObject> LoadingScreen;  // its loader opens LoadScene::SceneName
    Selection_Elements11 Selection_UI;
    std::vector<PlayerAttributes11> Players;
    // The garage on screen, set when it starts; the ad mediator's "test_drive" reward calls it.
    static inline sd::Ref<garageset> instance;
    sd::Ref<sd::GameObject> Point;   // display point of cars 0-8; its rotation for every car
    sd::Ref<sd::GameObject> Point1;  // display point of car 9
    sd::Ref<sd::GameObject> currentcar1;  // the display copy
    bool iscarfound = false;
    sd::Ref<sd::GameObject> pricetag;

    void start() override;
    void update() override;

    void back();
    void nextcar();
    void previouscar();
    void carfunc();
    void GetPlayerInfo();
    void checkPlayerPurchasing();
    void buycoins();
    void myfunc();
    void testdrive();
    void testdrive1() override;
    void CarSelection1();

    static void describe(sd::Describe<garageset>& d) {
        d.field("limotext", &garageset::limotext)
            .field("carname", &garageset::carname)
            .field("img", &garageset::img)
            .field("cars", &garageset::cars)
            .field("currentcar", &garageset::currentcar)
            .field("notenough", &garageset::notenough)
            .field("button1", &garageset::button1)
            .field("prebutton", &garageset::prebutton)
            .field("lastcar", &garageset::lastcar)
            .field("firstcar", &garageset::firstcar)
            .field("LoadingScreen", &garageset::LoadingScreen)
            .field("Selection_UI", &garageset::Selection_UI)
            .field("Players", &garageset::Players)
            .field("Point", &garageset::Point)
            .field("Point1", &garageset::Point1)
            .field("currentcar1", &garageset::currentcar1)
            .field("iscarfound", &garageset::iscarfound)
            .field("pricetag", &garageset::pricetag)
            .op("back", &garageset::back)
            .op("nextcar", &garageset::nextcar)
            .op("previouscar", &garageset::previouscar)
            .op("carfunc", &garageset::carfunc)
            .op("GetPlayerInfo", &garageset::GetPlayerInfo)
            .op("checkPlayerPurchasing", &garageset::checkPlayerPurchasing)
            .op("buycoins", &garageset::buycoins)
            .op("myfunc", &garageset::myfunc)
            .op("testdrive", &garageset::testdrive)
            .op("testdrive1", &garageset::testdrive1)
            .op("CarSelection1", &garageset::CarSelection1);
    }

  private:
    PlayerAttributes11* current();
    void setArrows(bool next, bool previous);
    void spawnDisplayCopy(float restSeconds);
    bool owned(const PlayerAttributes11& p);
    std::set<std::string> warned_;
};
