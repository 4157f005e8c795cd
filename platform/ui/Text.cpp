/*
 * Supplies the names of the text anchor settings.
 */
#include "platform/ui/Text.h"

#include <array>

namespace sd {

std::span<const std::string_view> enumNames(TextAnchor) {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array<std::string_view, 9> names{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    return names;
}

SD_REGISTER(Text)

}  // namespace sd
