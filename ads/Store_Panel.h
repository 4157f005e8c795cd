#pragma once
// The shop's free-coins button: a rewarded video pays 2000 coins ("CASH 2000"), then the
// button rests 30 minutes from the press and shows the minutes left when the panel opens.
// The press time is kept under "datetimeold1" as a 64-bit local date-time stamp.
#include "platform/base/DateTime.h"
#include "platform/core/Engine.h"

class Store_Panel : public sd::Behaviour {
    SD_COMPONENT(Store_Panel, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> button;  // child 0 carries the minutes-left label

    void onEnable() override;
    void addCoins();

    static void describe(sd::Describe<Store_Panel>& d) {
        d.field("button", &Store_Panel::button).op("addCoins", &Store_Panel::addCoins);
    }
};
