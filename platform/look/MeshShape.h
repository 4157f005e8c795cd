#pragma once
// The shapes a renderer can show. The window generates each mesh in code, fitted to the
// renderer's size (a box of that size centred on the renderer's centre):
//   Box       a cuboid.
//   Cylinder  axis along y, diameter size.x (and size.z), height size.y.
//   Wedge     a ramp: full height size.y at the back (-z), rising from 0 at the front (+z).
//   Plane     a flat quad of size.x by size.z facing up (size.y ignored).
//   Sphere    an ellipsoid filling the box.
//   Car       a simple car body (lower body and cabin) filling the box, without wheels.
//   Wheel     a tyre with its axis along x: diameter size.y (and size.z), width size.x; part 0
//             the tyre, part 1 the rim, part 2 the spokes (a missing slot reuses the last).
//             Under a car the window spins it with the car's speed about its object's x axis,
//             and steers it with the car's front wheels when it sits ahead of the car's centre.
//   Bevel     a box with chamfered edges (car bodies, bumpers, kerbs, panels).
//   Cabin     a car's glasshouse: part 0 the roof and pillars (paint), part 1 the windows;
//             the bottom fills the box's base, the roof is inset with a raked windscreen at +z.
//   Cone      axis along y, base diameter size.x (and size.z) at the bottom, apex at the top.
//   Roof      a gable roof: a prism whose ridge runs along z at the top, eaves at the bottom.
//   Disc      a short cylinder along z (coins, lamps, signs): size.x by size.y across, size.z thick.
//   Rounded   a box with rounded edges and corners, smoothly shaded (car bodies, whose paint
//             then catches a highlight that runs over them).
//   Arch      a wheel arch: the top half of a ring round the x axis, size.x wide, its centre
//             at the middle of the box's base, reaching size.z across and size.y up; the
//             ring is a fifth of its radius thick.
#include <span>
#include <string_view>

namespace sd {

enum class MeshShape { Box, Cylinder, Wedge, Plane, Sphere, Car, Wheel, Bevel, Cabin, Cone, Roof, Disc, Rounded, Arch };

std::span<const std::string_view> enumNames(MeshShape);

}  // namespace sd
