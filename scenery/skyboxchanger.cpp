/*
 * Passes current to the render settings once, unless it is empty.
 */
#include "scenery/skyboxchanger.h"

#include "platform/look/RenderSettings.h"

SD_REGISTER(skyboxchanger)

void skyboxchanger::start() {
    if (current) engine().service<sd::RenderSettings>().setSkybox(current);
}
