#pragma once
// Column-major 4x4 matrices for the renderer (the layout OpenGL expects), built from the
// runtime's vectors and quaternions. The world is left-handed (x right, y up, z forward); the
// view matrix turns it into OpenGL's right-handed eye space looking down -z.
#include <array>

#include "platform/core/Math.h"

namespace sd::gfx {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 scaling(Vec3 s);
    static Mat4 rotation(Quat q);
    // Translation × rotation × scale.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // Vertical field of view in degrees; depth mapped to OpenGL's -1..1.
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ,
                             float farZ);
    // The view of an eye at POS with rotation ROT (looking along its forward).
    static Mat4 view(Vec3 pos, Quat rot);

    Vec3 transformPoint(Vec3 p) const;  // with the perspective divide
    Vec3 transformDirection(Vec3 d) const;
    Mat4 inverse() const;        // identity when singular
    float determinant3() const;  // of the upper-left 3x3 (negative: the matrix mirrors)
    // The inverse transpose of the upper-left 3x3, for normals, as 9 floats column-major.
    std::array<float, 9> normalMatrix() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace sd::gfx
