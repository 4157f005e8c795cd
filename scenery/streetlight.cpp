/*
 * Adds a Rigidbody of mass 150 unless one already exists.
 */
#include "scenery/streetlight.h"

SD_REGISTER(streetlight)

void streetlight::onCollisionEnter(const sd::Collision&) {
    if (!getComponent<sd::Rigidbody>()) gameObject().addComponent<sd::Rigidbody>().setMass(150);
}
