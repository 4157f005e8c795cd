/*
 * Supplies the shape names in MeshShape's order, from a static array because the returned span
 * does not own them.
 */
#include "platform/look/MeshShape.h"

#include <array>

namespace sd {

std::span<const std::string_view> enumNames(MeshShape) {
    static constexpr std::array<std::string_view, 12> names{
        "Box", "Cylinder", "Wedge", "Plane", "Sphere", "Car",
        "Wheel", "Bevel", "Cabin", "Cone", "Roof", "Disc"};
    return names;
}

}  // namespace sd
