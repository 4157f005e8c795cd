#pragma once
// The window itself: an SDL2 window with an OpenGL 3.3 core context, the scene and interface
// renderers, the controls and the sound output, around one engine. runWindow drives it; tests
// and the benchmark use it directly to step frames, send real window events and read back
// what was drawn.
#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/window/Png.h"
#include "platform/window/WindowFrontEnd.h"

namespace sd {

// No display, no OpenGL 3.3, or a shader the driver refuses; the message says which.
class WindowUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class WindowApp {
  public:
    WindowApp(Engine& engine, const WindowOptions& opts);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // One turn of the loop: window events, as many simulation frames as real time asks for
    // (at most a few), then drawing. False once the window was closed or the game quit.
    bool step();
    // Window events, exactly one simulation frame of 1 / fps, then drawing (screenshots,
    // tests and the benchmark: the same every run).
    bool stepOneFrame();
    // Drawing only, of the current state.
    void draw();

    // The window's own touches on top of the game (skid marks, the boost flame, speed lines,
    // confetti, coin glints, the landing shake, the interface's motion): on unless turned off
    // here (the benchmark measures their cost). The game never sees them either way.
    void setFeelEffects(bool on);

    // The last drawn frame, rows from the top.
    gfx::Image capture() const;
    int width() const;
    int height() const;
    bool fontLoaded() const;

    // What the last drawing did.
    struct FrameStats {
        int drawCalls = 0;       // the 3D scene's and the interface's
        int sceneDrawCalls = 0;  // the 3D scene's alone
        int renderers = 0;
        int particles = 0;
        bool shadows = false;
        float chromaticAberration = 0;
        int triangles = 0;  // the scene's, set up in its views
        int occluders = 0;  // boxes in the last view's occlusion grid
    };
    FrameStats stats() const;
    int drawCalls() const { return stats().drawCalls; }

    // CPU seconds the main thread has spent since the window opened: in simulation frames,
    // and in drawing (building and submitting the GL calls; a software rasteriser's own
    // threads shade the pixels outside these).
    struct CpuTotals {
        double simulate = 0;
        double submit = 0;
    };
    CpuTotals cpuTotals() const;

    // Real window events for tests: they go through SDL's queue and the same handling as
    // the player's. Positions are pixels from the bottom-left corner of the drawing.
    void sendMouseButton(Vec2 pos, bool down);
    void sendMouseMotion(Vec2 pos);
    void sendKey(std::string_view keyName,
                 bool down);  // SDL key names: "Left Shift", "P", "Escape"

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sd
