#pragma once
// The shapes a renderer can show. The window generates each mesh in code, fitted to the
// renderer's size (a box of that size centred on the renderer's centre):
//   Box       a cuboid.
//   Cylinder  axis along y, diameter size.x (and size.z), height size.y.
//   Wedge     a ramp: full height size.y at the back (-z), rising from 0 at the front (+z).
//   Plane     a flat quad of size.x by size.z facing up (size.y ignored).
//   Sphere    an ellipsoid filling the box.
//   Car       a simple car body (lower body and cabin) filling the box, without wheels.
//   Wheel     a cylinder with its axis along x: diameter size.y (and size.z), width size.x.
#include <span>
#include <string_view>

namespace sd {

enum class MeshShape { Box, Cylinder, Wedge, Plane, Sphere, Car, Wheel };

std::span<const std::string_view> enumNames(MeshShape);

}  // namespace sd
