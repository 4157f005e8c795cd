#pragma once
// The paint materials of one car of the customization panel's roster (same order as the car
// selection roster): the body materials a colour is applied to. Materials are shared look data,
// not scene references, so scripts do not see them.
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/look/Material.h"

struct playerStats {
    std::vector<sd::MaterialPtr> playerMat;

    static void describe(sd::Describe<playerStats>&) {}
};
