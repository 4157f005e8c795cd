#pragma once
// A coarse picture of what the big solid boxes of a scene (the city's buildings) hide from a
// view. Each box is drawn into a small grid over the screen: a cell it covers whole keeps the
// box's farthest depth. Anything whose bounds lie behind those depths over every cell they
// touch is certainly hidden and need not be drawn. Every step errs towards drawing: a cell is
// only filled where a box covers all of it, at the depth of the box's far side, and a box or
// a tested shape reaching behind the eye fills or hides nothing.
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/window/Mat4.h"

namespace sd::gfx {

class OcclusionGrid {
  public:
    static constexpr int kColumns = 128;

    // Starts the grid for a view (its view-projection) drawn ASPECT wide for each unit high,
    // with nothing in it.
    void begin(const Mat4& viewProj, float aspect);
    // Adds a solid box by its eight corners (any order) in the world.
    void addBox(const std::array<Vec3, 8>& corners);
    // Whether everything in the box LO..HI (world, axis-aligned) is behind the boxes added.
    bool hides(Vec3 lo, Vec3 hi) const;
    // The same for a bounding sphere.
    bool hidesSphere(Vec3 centre, float radius) const {
        const Vec3 r{radius, radius, radius};
        return hides(centre - r, centre + r);
    }
    int boxesAdded() const { return boxes_; }

  private:
    struct Projected {
        float x, y, w;  // grid cells across and up; depth along the view
    };
    bool project(Vec3 p, Projected& out) const;

    Mat4 viewProj_;
    int rows_ = 0;
    int boxes_ = 0;
    // The depth behind which each cell is hidden (infinity: nothing hides it).
    std::vector<float> depth_;
};

}  // namespace sd::gfx
