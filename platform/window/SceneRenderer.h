#pragma once
// Draws the 3D scene of the loaded scenes: every visible renderer's generated mesh with its
// materials' "_Color" and "_EmissionColor", directional, point and spot lights, the ambient
// colour, fog, a sky gradient from the skybox material, shadows of the main directional light
// when the quality level allows them, trails and particle bursts, and the chromatic
// aberration of the post-processing volumes. Cameras are drawn in order of depth; without
// any, a default view looks at the current car (or the origin).
//
// The quality level chooses the cost: the fraction of the resolution drawn, multisampling,
// and shadows with their reach and map size.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/look/Renderer.h"
#include "platform/window/Effects.h"
#include "platform/window/Gl.h"
#include "platform/window/Mat4.h"

namespace sd::gfx {

class CarEffects;
class SkidMarks;

class SceneRenderer {
  public:
    // Needs the current OpenGL context; throws std::runtime_error when a shader fails.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the scene into OUT (the full window size).
    void render(Engine& engine, const RenderTarget& out);
    // The car's smoke, sparks and dust, drawn with the particles (null: none).
    void setCarEffects(const CarEffects* effects) { carEffects_ = effects; }
    // The tyre marks on the road, drawn with the trails (null: none).
    void setSkidMarks(const SkidMarks* marks) { skidMarks_ = marks; }
    // Moves the view of each chase camera by OFFSET (world units) and rolls it by ROLL
    // degrees, for this drawing only: the landing shake. The camera itself stays put.
    void setCameraShake(Vec3 offset, float rollDeg) {
        shakeOffset_ = offset;
        shakeRoll_ = rollDeg;
    }
    // Glints on the spinning coins near the camera (the window turns them off at the lowest
    // quality level, and the benchmark to measure them).
    void setCoinSparkles(bool on) { coinSparkles_ = on; }

    // Counters of the last frame, for the benchmark and tests.
    struct Stats {
        int drawCalls = 0;
        int renderers = 0;
        int particles = 0;
        int triangles = 0;  // set up in the views (the shadow map's not counted)
        int occluders = 0;  // boxes in the last view's occlusion grid
        bool shadows = false;
        float chromaticAberration = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    struct Impl;
    static Quat wheelTurn(Impl& I, const Renderer& wheel, double now);
    std::unique_ptr<Impl> impl_;
    Stats stats_;
    const CarEffects* carEffects_ = nullptr;
    const SkidMarks* skidMarks_ = nullptr;
    Vec3 shakeOffset_;
    float shakeRoll_ = 0;
    bool coinSparkles_ = false;
};

}  // namespace sd::gfx
