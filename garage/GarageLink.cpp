/*
 * Polls the garage and the selection screen each frame and passes on only what differs from the
 * last values it saw: the car index, its ownership and the displayed copy. Opening the panel saves
 * the camera's pose and stops the orbit; closing it only swaps the panels. The orbit restarts
 * later, in update, when the camera is back at the saved pose.
 */
#include "garage/GarageLink.h"

#include "garage/PlayerCustomization.h"
#include "garage/TK_PlayerSelection.h"
#include "garage/garageset.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "state/PrefKeys.h"

SD_REGISTER(GarageLink)

void GarageLink::show(sd::Ref<sd::GameObject> obj) { tk::setActive(obj, true); }
void GarageLink::hide(sd::Ref<sd::GameObject> obj) { tk::setActive(obj, false); }

void GarageLink::openCustomization() {
    TK_PlayerSelection* screen = TK_PlayerSelection::instance.get();
    sd::GameObject* cam = screen ? screen->mainCamera.get() : nullptr;
    sd::GameObject* home = screen ? screen->cameraDefaultPosition.get() : nullptr;
    // The way back leads to where the orbit is now.
    if (cam && home) home->transform().setPositionAndRotation(cam->transform().position(), cam->transform().rotation());
    // The orbit stays off after the panel closes, and its disabled state is what update tests
    // before handing the camera back.
    if (CameraRotate* o = orbit.get()) o->setEnabled(false);
    tk::setActive(garageUI, false);
    tk::setActive(customizationPanel, true);
}

void GarageLink::closeCustomization() {
    tk::setActive(customizationPanel, false);
    tk::setActive(garageUI, true);
}

void GarageLink::update() {
    garageset* garage = garageset::instance.get();
    TK_PlayerSelection* screen = TK_PlayerSelection::instance.get();
    // Either screen may be absent; nothing is synced then, and the remembered values stay for the
    // next frame.
    if (!garage || !screen) return;

    const int car = garage->currentcar;
    bool owned = false;
    if (car >= 0 && static_cast<size_t>(car) < garage->Players.size())
        owned = isPurchased(engine().prefs().getString(prefKey("UnlockedPlayer", garage->Players[static_cast<size_t>(car)].playerID)));
    if (car != syncedCar_ || owned != syncedOwned_) {
        // In this branch an unchanged index means that ownership changed. Going from car 2 to car
        // 3 refreshes only the selection screen; buying car 3 while it is shown refreshes the
        // garage too.
        const bool ownershipChanged = car == syncedCar_;
        syncedCar_ = car;
        syncedOwned_ = owned;
        screen->current = car;
        screen->GetPlayerInfo();
        if (ownershipChanged) garage->GetPlayerInfo();
    }

    // A new copy gets its spoiler once, when the reference changes, and not on every frame.
    if (garage->currentcar1 != shownCopy_) {
        shownCopy_ = garage->currentcar1;
        if (sd::GameObject* copy = shownCopy_.get())
            if (auto* c = copy->getComponent<PlayerCustomization>()) c->checkSpolier();
    }

    // Back from the panel: once the camera is home, the orbit goes on from there.
    CameraRotate* o = orbit.get();
    sd::GameObject* cam = screen->mainCamera.get();
    sd::GameObject* home = screen->cameraDefaultPosition.get();
    // The camera must be within 0.01 units and half a degree of home, since an eased move may
    // never match it exactly. Enabling the orbit ends this check until the panel is opened again.
    if (o && !o->enabled() && screen->defaultPosition && cam && home &&
        distance(cam->transform().position(), home->transform().position()) < 0.01f &&
        angle(cam->transform().rotation(), home->transform().rotation()) < 0.5f) {
        screen->defaultPosition = false;
        o->setEnabled(true);
    }
}
