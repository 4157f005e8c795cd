#pragma once
// Joins the garage's screens in the "TK_PlayerSelection" scene:
//   - the car selection screen (`TK_PlayerSelection`: gems and video unlock routes, the
//     customization link, the camera) follows the car `garageset` shows, and both refresh when
//     either changes the car's ownership;
//   - a car on display shows its stored spoiler as well as its paint and tyres;
//   - the orbit camera hands the camera to the customization panel while it is open, and takes
//     it back once the camera has eased home to where the orbit left it.
// Its operations are what the scene's buttons and events call besides the screens' own.
#include "platform/core/Engine.h"
#include "scenery/CameraRotate.h"

class GarageLink : public sd::Behaviour {
    SD_COMPONENT(GarageLink, sd::Behaviour)
  public:
    sd::Ref<CameraRotate> orbit;
    sd::Ref<sd::GameObject> garageUI;            // the browsing screen, hidden while customizing
    sd::Ref<sd::GameObject> customizationPanel;

    void update() override;

    void openCustomization();
    void closeCustomization();
    void show(sd::Ref<sd::GameObject> obj);
    void hide(sd::Ref<sd::GameObject> obj);

    static void describe(sd::Describe<GarageLink>& d) {
        d.field("orbit", &GarageLink::orbit)
            .field("garageUI", &GarageLink::garageUI)
            .field("customizationPanel", &GarageLink::customizationPanel)
            .op("openCustomization", &GarageLink::openCustomization)
            .op("closeCustomization", &GarageLink::closeCustomization)
            .op("show", &GarageLink::show)
            .op("hide", &GarageLink::hide);
    }

  private:
    sd::Ref<sd::GameObject> shownCopy_;
    int syncedCar_ = -1;
    bool syncedOwned_ = false;
};
