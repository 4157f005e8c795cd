#pragma once
// An on/off switch. A click flips it; every change of isOn raises onValueChanged with the new
// value (a write of the current value raises nothing). In a group, switching it on switches
// the group's other toggles off.
#include "platform/ui/CallbackList.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"

namespace sd {

class Toggle : public Selectable {
    SD_COMPONENT(Toggle, Selectable)
  public:
    CallbackListOf<bool> onValueChanged;
    // The check mark, drawn only while the toggle is on.
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void onPointerClick() override;

    static void describe(Describe<Toggle>& d) {
        d.field("isOn", &Toggle::isOn_)
            .field("onValueChanged", &Toggle::onValueChanged)
            .field("graphic", &Toggle::graphic)
            .field("group", &Toggle::group)
            .op("SetIsOn", &Toggle::setIsOn);
    }

  private:
    bool isOn_ = true;
};

}  // namespace sd
