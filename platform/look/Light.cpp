/*
 * Registers the light component and supplies its type names, in the order of LightType.
 */
#include "platform/look/Light.h"

#include <array>

namespace sd {

SD_REGISTER(Light)

std::span<const std::string_view> enumNames(LightType) {
    static constexpr std::array<std::string_view, 3> names{"Directional", "Point", "Spot"};
    return names;
}

}  // namespace sd
