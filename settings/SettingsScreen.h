#pragma once
// What the two settings screens share: a quality choice (low, medium, high), a control-scheme
// choice (steering wheel, tilt, touch buttons), sound on or off and the stunt levels' ghost
// car on or off. Each option has two looks,
// index 0 selected and index 1 unselected. When the screen starts it shows the current state
// and re-applies the stored quality (storing "High" when nothing is stored yet); a button
// applies its choice at once. The quality persists as "QualityLevel", the sound as "sound";
// the control scheme lives in the car package's settings until the game closes; the ghost car
// persists as "GhostCar" (1 on, the default, 0 off).
//
// The two screens differ in one step only: when sound is on at start, `graphics_chnager` also
// sets the listener volume to 1 (`resetsVolumeOnLoad`).
#include <vector>

#include "platform/core/Engine.h"

class SettingsScreen : public sd::Behaviour {
    SD_COMPONENT(SettingsScreen, sd::Behaviour)
  public:
    using Looks = std::vector<sd::Ref<sd::GameObject>>;  // [0] selected, [1] unselected
    Looks lowGraphic, mediumGraphic, highGraphic;
    Looks steering, tilt, arrows;
    Looks soundon, soundoff;
    Looks ghoston, ghostoff;

    void start() override;

    void updateGraphics(int graphicID);
    void stering_controller();
    void tilt_controller();
    void arrow_controller();
    void soundmanage(int a);
    void ghostcar(int a);

    void loadcontroller();
    void loadGraphic();
    void loadsound();
    void acticveLowGraphics();
    void acticveMediumGraphics();
    void acticveHighGraphics();
    void acticvesteering();
    void acticvetilt();
    void acticvearrows();
    void activatesound();
    void disactivatesound();

    static void describe(sd::Describe<SettingsScreen>& d) {
        using T = SettingsScreen;
        d.field("lowGraphic", &T::lowGraphic)
            .field("mediumGraphic", &T::mediumGraphic)
            .field("highGraphic", &T::highGraphic)
            .field("steering", &T::steering)
            .field("tilt", &T::tilt)
            .field("arrows", &T::arrows)
            .field("soundon", &T::soundon)
            .field("soundoff", &T::soundoff)
            .field("ghoston", &T::ghoston)
            .field("ghostoff", &T::ghostoff)
            .op("updateGraphics", &T::updateGraphics)
            .op("stering_controller", &T::stering_controller)
            .op("tilt_controller", &T::tilt_controller)
            .op("arrow_controller", &T::arrow_controller)
            .op("soundmanage", &T::soundmanage)
            .op("ghostcar", &T::ghostcar)
            .op("loadcontroller", &T::loadcontroller)
            .op("loadGraphic", &T::loadGraphic)
            .op("loadsound", &T::loadsound);
    }

  protected:
    virtual bool resetsVolumeOnLoad() const = 0;
};

// The settings dialogue of the TK main menu.
class TK_GraphicSetting : public SettingsScreen {
    SD_COMPONENT(TK_GraphicSetting, SettingsScreen)
  public:
    static void describe(sd::Describe<TK_GraphicSetting>&) {}

  protected:
    bool resetsVolumeOnLoad() const override { return false; }
};

// The settings of the TK gameplay pause panel.
class graphics_chnager : public SettingsScreen {
    SD_COMPONENT(graphics_chnager, SettingsScreen)
  public:
    static void describe(sd::Describe<graphics_chnager>&) {}

  protected:
    bool resetsVolumeOnLoad() const override { return true; }
};
