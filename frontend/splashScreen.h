#pragma once
// An in-scene splash overlay: when `start` is set it waits 2 s of game time, reveals
// `mainMenu` and hides its own object.
#include "platform/core/Engine.h"

class splashScreen : public sd::Behaviour {
    SD_COMPONENT(splashScreen, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> mainMenu;
    bool start_ = false;  // the editor's "start": whether the overlay runs its timer at all

    void start() override;
    static void describe(sd::Describe<splashScreen>& d) {
        d.field("mainMenu", &splashScreen::mainMenu).field("start", &splashScreen::start_);
    }

  private:
    sd::Sequence waitforNextScreen();
};
