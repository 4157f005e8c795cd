#pragma once
// A button that opens the address it is given in the system browser (http and https only).
#include <string>

#include "platform/core/Engine.h"

class openlink : public sd::Behaviour {
    SD_COMPONENT(openlink, sd::Behaviour)
  public:
    void open1link(std::string link);

    static void describe(sd::Describe<openlink>& d) { d.op("open1link", &openlink::open1link); }
};
