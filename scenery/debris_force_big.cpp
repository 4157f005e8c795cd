#include "scenery/debris_force_big.h"

SD_REGISTER(debris_force_big)

void debris_force_big::start() {
    if (auto* c = getComponent<sd::Collider>()) c->setEnabled(false);
}

void debris_force_big::update() {
    t += engine().time().deltaTime;
    if (t < delay) return;
    if (auto* r = getComponent<sd::Renderer>())
        if (auto m = r->material()) {
            const sd::Color c = m->color();
            m->setColor(sd::Color(c.r + (1 - c.r) / 30, c.g + (1 - c.g) / 30, c.b + (1 - c.b) / 30,
                                  c.a + (1 - c.a) / 30));
        }
}

void debris_force_big::fixedUpdate() {
    if (t < delay) return;
    if (!expl) explo();
    if (auto* body = getComponent<sd::Rigidbody>()) body->addForce({0, -0.5f, 0});
}

void debris_force_big::explo() {
    if (expl) return;
    expl = true;
    sd::Random& rnd = engine().random();
    if (auto* c = getComponent<sd::Collider>()) c->setEnabled(true);
    transform().setEulerAngles({rnd.range(-45.0f, 0.0f), rnd.range(-180.0f, 180.0f), 0});
    // Along the forward axis of the turn just set: the body takes that turn over only at the
    // next step, so a force relative to the body would still push along the old heading.
    if (auto* body = getComponent<sd::Rigidbody>())
        body->addForce(transform().forward() * (30 * rnd.range(1.0f, 1.5f)));
    transform().setLocalScale(
        {rnd.range(0.9f, 1.4f), rnd.range(0.8f, 1.2f), rnd.range(0.9f, 1.4f)});
}
