#pragma once
// The window front end: opens an SDL2 window with an OpenGL 3.3 core context, runs the
// engine's frames at the fixed simulation rate, draws the latest state of the loaded scenes
// and their user interface, feeds keyboard, mouse and gamepad input, plays the sound, and
// returns an exit status when the player closes the window (or the game quits).
//
//     sd::WindowOptions opts;
//     opts.screenshot = "shot.png";
//     opts.frames = 120;
//     return sd::runWindow(engine, opts);
//
// Without a display, or without OpenGL 3.3, runWindow says so and returns kNoWindow, so the
// caller can fall back to running headless.
#include <filesystem>
#include <functional>
#include <optional>

namespace sd {

class Engine;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests: no window on screen (drawing still happens off screen)
    bool sound = true;
    // Render FRAMES frames (one simulation frame each), write the last one to SCREENSHOT as
    // a PNG and return.
    std::optional<std::filesystem::path> screenshot;
    long frames = 1;
    // Simulation frame rate; each rendered frame runs as many frames of 1 / fps as real time
    // allows (at most a few per drawing, so a slow machine slows the game rather than skipping).
    int fps = 60;
    // Stop after this many rendered frames (0: until the window is closed).
    long maxFrames = 0;
    // When set, gives each simulation frame's length before it runs (a replay feeds its
    // inputs here); none closes the window. The window then takes no keys, mouse or pads:
    // the replay's input is the only input.
    std::function<std::optional<float>()> nextFrame;
    // The browser build: runWindow does not return while the game runs (the page's animation
    // frame drives the loop), so what the caller does once the window closes goes here; it is
    // called with runWindow's status. Unused on the desktop, where runWindow returns it.
    std::function<void(int status)> finished;
};

// Exit statuses of runWindow.
constexpr int kWindowDone = 0;    // closed by the player or the game, or screenshot written
constexpr int kWindowFailed = 1;  // the screenshot could not be written
constexpr int kNoWindow = 4;      // no display or no OpenGL 3.3: nothing was run

// True when a display server is reachable (DISPLAY or WAYLAND_DISPLAY is set).
bool displayAvailable();

int runWindow(Engine& engine, const WindowOptions& opts);

}  // namespace sd
