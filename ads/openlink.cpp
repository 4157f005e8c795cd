/*
 * Hands the address unchanged to the device service, which opens it.
 */
#include "ads/openlink.h"

#include "platform/input/Device.h"

SD_REGISTER(openlink)

void openlink::open1link(std::string link) { engine().service<sd::Device>().openURL(link); }
