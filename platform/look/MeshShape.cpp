/*
 * Gives each MeshShape its text name; names sit in enumerator order, so both lists must change
 * together.
 */
#include "platform/look/MeshShape.h"

#include <array>

namespace sd {

std::span<const std::string_view> enumNames(MeshShape) {
    static constexpr std::array<std::string_view, 14> names{
        "Box",   "Cylinder", "Wedge", "Plane", "Sphere", "Car",     "Wheel",
        "Bevel", "Cabin",    "Cone",  "Roof",  "Disc",   "Rounded", "Arch"};
    return names;
}

}  // namespace sd
