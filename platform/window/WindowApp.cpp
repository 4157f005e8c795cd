/*
 * Runs the game in an SDL window with OpenGL: step and stepOneFrame turn SDL events into calls on
 * the controls, advance the engine by fixed-length frames, then draw. Impl holds the state they
 * share, and the WindowApp methods are thin calls into it. Each simulated frame updates the car's
 * effects, shake and sound from the engine's state; draw renders scene and interface into an
 * off-screen target and copies that to the window. Input made by the send methods enters through
 * SDL's event queue, so it needs a later step to take effect.
 */
#include "platform/window/WindowApp.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/input/Input.h"
#include "platform/look/QualitySettings.h"
#include "platform/ui/UISystem.h"
#include "platform/window/CarEffects.h"
#include "platform/window/CarFeel.h"
#include "platform/window/Controls.h"
#include "platform/window/FramePoses.h"
#include "platform/window/Gl.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/SkidMarks.h"
#include "platform/window/Sound.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/camera/CameraShake.h"

namespace sd {

namespace {

// CPU seconds the calling thread has run (the rasteriser's own threads are not in it).
double threadCpuSeconds() {
    // CLOCK_THREAD_CPUTIME_ID stands still while the thread sleeps or waits, so a difference of
    // two readings is work done, not time passed. 2 s and 500,000,000 ns give 2.5.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// SDL's video subsystem for the life of the window.
struct SdlVideo {
    // A failed start throws from the constructor, so the destructor doesn't run and nothing is
    // quit that was never started.
    SdlVideo() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw WindowUnavailable(cat("no display: ", SDL_GetError()));
    }
    // SDL counts the starts of each subsystem. SDL_WasInit(0) gives the mask of those still
    // running, so SDL_Quit is held back while anything else in the process uses SDL.
    ~SdlVideo() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last subsystem gone: let SDL drop its process-wide state (its D-Bus connection).
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
    // A copy would quit the subsystems a second time on destruction.
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
// SDL_GLContext is a plain void pointer, which is why the owning unique_ptr is declared over void
// and needs this deleter.
struct ContextDeleter {
    void operator()(void* c) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c)); }
};
struct PadCloser {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

// The game's key for an SDL key; None for keys the game has no name for.
Key keyOf(SDL_Keycode k) {
    // The three range cases add an offset to the first key of a run, so A to Z, Alpha0 to Alpha9
    // and F1 to F12 must stay consecutive in Key. SDLK_c lies 2 past SDLK_a and becomes Key::A +
    // 2.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return Key::Escape;
        // The system's back button, as found on phones, acts as Escape.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        // The keypad's Enter isn't told apart from the main one.
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        default:
            return Key::None;
    }
}

}  // namespace

// Owns the window and whatever lives in it. Member order matters: destruction runs upwards, so the
// renderers go before the context, the context before the window, and the window before SDL's
// video subsystem.
struct WindowApp::Impl {
    // Held by reference and still called in the destructor, so the engine must outlive the window.
    Engine& engine;
    WindowOptions opts;
    SdlVideo video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<void, ContextDeleter> context;
    // GL objects below are dropped before the context (members go in reverse order).
    std::unique_ptr<gfx::SceneRenderer> scene;
    std::unique_ptr<gfx::UiRenderer> ui;
    // The finished picture, scene and interface together. draw fills it and capture reads it back,
    // so a capture doesn't depend on what the window system keeps of the window's own buffer.
    gfx::RenderTarget finalTarget;
    Controls controls;
    gfx::CarFeel carFeel;
    gfx::CarEffects carEffects;
    gfx::SkidMarks skidMarks;
    CameraShake shake;
    // The switch for the extras: skid marks, camera shake and coin sparkles here, and through
    // setFeelEffects also the interface's motion.
    bool feel = true;
    // Shared because the Audio service is given it as its output too; stays null when sound is
    // off.
    std::shared_ptr<sound::SoundOutput> soundOut;
    BrowserLauncher browser;
    std::vector<std::unique_ptr<SDL_GameController, PadCloser>> pads;
    // The last known pointer position in drawing pixels with y up, as toPixels gives it.
    Vec2 mouse;
    bool mouseInside = false;  // hover looks only while the pointer is over the window
    Uint64 lastTick = 0;
    // Real seconds that have passed but aren't simulated yet; step takes them off in units of one
    // frame.
    double accumulator = 0;
    // Set by the window's close event, the Device quit hook or request, and the end of the frame
    // source. Nothing sets it back, so once true the step methods return false.
    bool quit = false;
    // The main thread's CPU seconds in the simulation and in drawing the frames' calls.
    double simulateCpu = 0, submitCpu = 0;
    bool fullscreen = false;

    // Builds from the outside in: window, context, renderers, then services and hooks. A failure
    // of the window, context or renderers is thrown as WindowUnavailable, and the members already
    // built are released by their own destructors. A missing font or gamepad support is just
    // logged.
    Impl(Engine& e, const WindowOptions& o) : engine(e), opts(o), controls(e) {
#ifdef __EMSCRIPTEN__
        // Touches come as touches (above), not also as SDL's mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#endif
#ifdef __EMSCRIPTEN__
        // WebGL 2: OpenGL ES 3.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
        // GL attributes are read when the window and context are created, so they have to be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The window's own buffer needs no depth: it receives a finished colour picture, and depth
        // testing happens in finalTarget.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
        if (opts.hidden) flags |= SDL_WINDOW_HIDDEN;
        // A hidden window is never opened full-screen; hidden wins when both are asked for.
        if (opts.fullscreen && !opts.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Keeps odd sizes from reaching SDL: a width of 0 becomes 64, one of 10000 becomes 8192.
        int w = std::clamp(opts.width, 64, 8192), h = std::clamp(opts.height, 64, 8192);
        window.reset(SDL_CreateWindow("stuntdrive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      w, h, flags));
        if (!window)
            throw WindowUnavailable(cat("the window could not be opened: ", SDL_GetError()));
        // Creating the context also makes it current on this thread, which the version check, the
        // swap interval and the renderers below rely on.
        context.reset(SDL_GL_CreateContext(window.get()));
        if (!context)
            throw WindowUnavailable(cat("OpenGL 3.3 core is not available: ", SDL_GetError()));
#ifndef __EMSCRIPTEN__
        // The version comes as major times ten plus minor, so 3.3 is 33; a driver with 3.1 gives
        // 31 and is refused with "3.1" in the message.
        if (epoxy_gl_version() < 33)
            throw WindowUnavailable(cat("OpenGL 3.3 core is not available (the driver offers ",
                                        epoxy_gl_version() / 10, ".", epoxy_gl_version() % 10,
                                        ")"));
#endif
        fullscreen = opts.fullscreen && !opts.hidden;
        // Needs the current context. Screenshot runs go without vsync, so they don't wait for the
        // display.
        SDL_GL_SetSwapInterval(opts.vsync && !opts.screenshot ? 1 : 0);
        try {
            scene = std::make_unique<gfx::SceneRenderer>();
        } catch (const std::exception& ex) {
            throw WindowUnavailable(ex.what());
        }
        std::string fontError;
        std::unique_ptr<gfx::Font> font = gfx::Font::load(gfx::kDefaultFontPath, fontError);
        // Not fatal: the renderer takes a null font.
        if (!font) logWarning(cat("window: ", fontError, "; labels are drawn as boxes"));
        try {
            ui = std::make_unique<gfx::UiRenderer>(std::move(font));
        } catch (const std::exception& ex) {
            throw WindowUnavailable(ex.what());
        }
        if (opts.sound) soundOut = std::make_shared<sound::SoundOutput>(engine);
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            logWarning(cat("window: no gamepads: ", SDL_GetError()));
        attachServices();
        engine.setRendering(true);
        // A scene change asked for in a frame: that frame is shown first, with the loading
        // overlay its caller raised, while the next scene is built.
        engine.setBeforeLoad([this] { draw(); });
        // The UISystem sees this window's size from the first frame on.
        engine.service<UISystem>().setScreenSize(drawableSize());
        logInfo(cat("window: OpenGL ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    ", ", reinterpret_cast<const char*>(glGetString(GL_VERSION))));
        // The clock starts after the slow setup, so the first step doesn't count building the
        // renderers as game time.
        lastTick = SDL_GetPerformanceCounter();
    }

    // Runs before any member is destroyed, so the engine's callbacks, which hold this object's
    // address, are removed while it is still whole.
    ~Impl() {
        engine.setRendering(false);
        engine.setBeforeLoad(nullptr);
        // Sound and device hooks point into this window: take them back before it goes.
        if (soundOut && engine.service<Audio>().output() == soundOut.get())
            engine.service<Audio>().setOutput(nullptr);
        Device& device = engine.service<Device>();
        device.setOpenHook(nullptr);
        device.setQuitHook(nullptr);
        // The pads must be closed while the controller subsystem still runs; left to the member
        // destructors, they would be closed after it had quit.
        pads.clear();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Window coordinates (y down, in window points) to drawing pixels from the bottom left.
    Vec2 toPixels(int x, int y) const {
        // On a high-density display the two sizes differ. With a window of 800 by 600 points and
        // 1600 by 1200 pixels, the point (100, 50) becomes (200, 1100): both are doubled, then y
        // is taken from the height.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window.get(), &ww, &wh);
        Vec2 d = drawableSize();
        float sx = d.x / static_cast<float>(std::max(ww, 1)),
              sy = d.y / static_cast<float>(std::max(wh, 1));
        return {static_cast<float>(x) * sx, d.y - static_cast<float>(y) * sy};
    }

    // At least 1 by 1, so a minimised window gives neither an empty render target nor a division
    // by zero in code that scales by this size.
    Vec2 drawableSize() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window.get(), &w, &h);
        return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    }

    // A replay plays the recorded input alone: the viewer's keys, mouse and pads (and a focus
    // change, which lets go of held keys) would take the run off its recorded course. Closing
    // the window and F11 still work.
    static bool takesPlayerInput(const SDL_Event& ev) {
        switch (ev.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Every key except F11 counts as the player's, on press and release alike.
                return ev.key.keysym.sym != SDLK_F11;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
#ifdef __EMSCRIPTEN__
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
#endif
                return true;
            case SDL_WINDOWEVENT:
                // Other window events pass. A leave event is harmless to drop here, since without
                // motion events mouseInside is never set in a replay.
                return ev.window.event == SDL_WINDOWEVENT_LEAVE ||
                       ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
            default:
                return false;
        }
    }

    void handle(const SDL_Event& ev) {
        // A frame source means a replay. The filter stands before the switch, so dropped events
        // change neither the controls nor the pointer kept for drawing.
        if (opts.nextFrame && takesPlayerInput(ev)) return;
        switch (ev.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = ev.type == SDL_KEYDOWN;
                // Repeats are excluded, or holding F11 would flip the window back and forth.
                if (ev.key.keysym.sym == SDLK_F11 && down && !ev.key.repeat) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(window.get(),
                                            fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    break;
                }
                // SDL sends further key-downs while a key is held; passing them on would look like
                // new presses.
                if (!ev.key.repeat) controls.key(keyOf(ev.key.keysym.sym), down);
                break;
            }
            case SDL_MOUSEMOTION:
                mouse = toPixels(ev.motion.x, ev.motion.y);
                mouseInside = true;
                controls.mouseMove(mouse);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // The click brings its own position, which may be newer than the last motion
                // event.
                mouse = toPixels(ev.button.x, ev.button.y);
                // Buttons are numbered left 0, right 1, middle 2, unlike SDL's left, middle, right
                // order; side buttons go on as -1.
                int b = ev.button.button == SDL_BUTTON_LEFT     ? 0
                        : ev.button.button == SDL_BUTTON_RIGHT  ? 1
                        : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
                controls.mouseButton(b, ev.type == SDL_MOUSEBUTTONDOWN, mouse);
                break;
            }
            case SDL_MOUSEWHEEL:
                controls.scroll(static_cast<float>(ev.wheel.y));
                break;
#ifdef __EMSCRIPTEN__
            // A phone's browser: every finger is a touch of its own (gas and steering held at
            // once); the first also works the mouse, as Input does on a phone.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Vec2 d = drawableSize();
                // SDL gives finger positions as fractions of the window with y down. On a picture
                // 800 pixels high, 0.25 becomes 600 from the bottom.
                const Vec2 at{ev.tfinger.x * d.x, (1.0f - ev.tfinger.y) * d.y};
                // SDL's finger ids are 64 bits wide and may be negative; the mask keeps the low 31
                // bits, so the id fits an int and is never below zero. The same finger gets the
                // same number from touch to release.
                const int finger = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
                Input& input = engine.service<Input>();
                if (ev.type == SDL_FINGERDOWN)
                    input.beginTouch(finger, at);
                else if (ev.type == SDL_FINGERMOTION)
                    input.moveTouch(finger, at);
                else
                    input.endTouch(finger, at);
                break;
            }
#endif
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_LEAVE) {
                    // Keeps the last position but stops draw from using it, so no button stays
                    // highlighted after the pointer has gone.
                    mouseInside = false;
                    controls.mouseLeft();
                }
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) controls.focusLost();
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For this event "which" is a device index, as the open call wants. Pads present
                // at start are announced the same way, so there is no separate scan for them. A
                // pad that can't be opened is passed over.
                if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
                    pads.emplace_back(c);
                    logInfo(cat("window: gamepad \"",
                                SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?",
                                "\" connected"));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Here "which" is an instance id, not an index, so it is compared with the id of
                // each open pad. Erasing the entry closes the pad through PadCloser.
                std::erase_if(pads, [&](const auto& p) {
                    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) ==
                           ev.cdevice.which;
                });
                controls.padRemoved();
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
                switch (ev.cbutton.button) {
                    case SDL_CONTROLLER_BUTTON_A:
                        controls.padButton(Controls::PadButton::A, down);
                        break;
                    case SDL_CONTROLLER_BUTTON_B:
                        controls.padButton(Controls::PadButton::B, down);
                        break;
                    case SDL_CONTROLLER_BUTTON_X:
                        controls.padButton(Controls::PadButton::X, down);
                        break;
                    case SDL_CONTROLLER_BUTTON_Y:
                        controls.padButton(Controls::PadButton::Y, down);
                        break;
                    case SDL_CONTROLLER_BUTTON_START:
                        controls.padButton(Controls::PadButton::Start, down);
                        break;
                    case SDL_CONTROLLER_BUTTON_BACK:
                        controls.padButton(Controls::PadButton::Back, down);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                        controls.padButton(Controls::PadButton::DpadLeft, down);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                        controls.padButton(Controls::PadButton::DpadRight, down);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_UP:
                        controls.padButton(Controls::PadButton::DpadUp, down);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                        controls.padButton(Controls::PadButton::DpadDown, down);
                        break;
                    default:
                        break;
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                // Scales SDL's 16-bit range to about -1 to 1: 16384 gives 0.5. Triggers report
                // from 0 upwards, so they come out as 0 to 1.
                float v = static_cast<float>(ev.caxis.value) / 32767.0f;
                switch (ev.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        controls.padAxis(Controls::PadAxis::LeftX, v);
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        // SDL counts a stick pushed down as positive; the sign is turned so that
                        // up is positive, as with the mouse.
                        controls.padAxis(Controls::PadAxis::LeftY, -v);
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                        controls.padAxis(Controls::PadAxis::TriggerLeft, v);
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                        controls.padAxis(Controls::PadAxis::TriggerRight, v);
                        break;
                    default:
                        break;
                }
                break;
            }
            default:
                break;
        }
    }

    void pumpEvents() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) handle(ev);
    }

    // The sound output and the device hooks go to the engine's services; again after the
    // engine was started afresh (its services are new then).
    void attachServices() {
        // Called before every simulated frame, so it must be cheap and repeatable: the output is
        // set only when it isn't already in place, and the hooks simply replace themselves.
        Audio& audio = engine.service<Audio>();
        if (soundOut && audio.output() != soundOut.get()) audio.setOutput(soundOut);
        // Bodies are drawn between their physics steps (the system records their poses).
        engine.service<gfx::FramePoses>();
        Device& device = engine.service<Device>();
        device.setOpenHook([this](const std::string& address) { return browser.open(address); });
        device.setQuitHook([this] { quit = true; });
    }

    // A frame of DT, or of the length the frame source gives; false (and the window closes)
    // when the source has no more frames.
    bool simulateNext(float dt) {
        // The source overrides the caller's dt, so a replay runs with its recorded frame lengths
        // whatever the fps option says.
        if (opts.nextFrame) {
            std::optional<float> next = opts.nextFrame();
            if (!next) {
                quit = true;
                return false;
            }
            dt = *next;
        }
        simulate(dt);
        return true;
    }

    // One engine frame and what follows from it. Services and screen size come first, because the
    // engine may have been restarted or the window resized since the last frame; then the
    // controls, so that engine.frame sees this frame's input.
    void simulate(float dt) {
        const double cpu0 = threadCpuSeconds();
        // Adds the elapsed CPU time in its destructor, so the total is also kept when something
        // below throws.
        struct Count {
            double& total;
            double start;
            ~Count() { total += threadCpuSeconds() - start; }
        } count{simulateCpu, cpu0};
        attachServices();
        engine.service<UISystem>().setScreenSize(drawableSize());
        controls.beforeFrame();
        engine.frame(dt);
        // The car's feel: smoke, sparks and dust (not at the lowest quality), and its sounds.
        const float gameDt = engine.time().deltaTime;
        // Read after engine.frame, so the effects follow the car's new state, and timed by the
        // engine's own deltaTime rather than the dt passed in.
        const gfx::CarState& car = carFeel.update(engine, gameDt);
        const bool effects = engine.service<QualitySettings>().qualityLevel() > 0;
        carEffects.update(car, gameDt, effects);
        skidMarks.update(car, gameDt, effects && feel);
        // The kick grows with time in the air, within limits: 0.5 s gives 0.15, raised to 0.3; 2 s
        // gives 0.6; 4 s gives 1.2, cut to 0.8.
        if (feel && car.landed) shake.kick(std::clamp(car.airTime * 0.3f, 0.3f, 0.8f));
        shake.update(gameDt);
        if (soundOut)
            soundOut->car({car.speedKmh, car.throttle, car.slide, car.boosting, car.impact,
                           car.landed, car.braking, car.airTime});
        // A second way to quit besides the hook: the request is also polled once a frame.
        if (engine.service<Device>().quitRequested()) quit = true;
    }

    // Also called by the engine just before a scene load, from inside a simulated frame, so it
    // must not advance the game.
    void draw() {
        Vec2 size = drawableSize();
        int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        // With depth, so the scene can be drawn straight into it at the window's size.
        finalTarget.resize(w, h, true);
        // Set again because several frames, or none, may have been simulated since the window last
        // changed size, and the interface must be laid out for the target just resized.
        engine.service<UISystem>().setScreenSize(size);
        scene->setCarEffects(&carEffects);
        scene->setSkidMarks(&skidMarks);
        // With the extras off, zeros are passed on purpose; otherwise the renderer could be left
        // with the last shaken position.
        scene->setCameraShake(feel ? shake.offset() : Vec3{}, feel ? shake.rollDeg() : 0.0f);
        scene->setCoinSparkles(feel && engine.service<QualitySettings>().qualityLevel() > 0);
        const double cpu0 = threadCpuSeconds();
        scene->render(engine, finalTarget);
        // With the pointer outside the window, a position far off the screen is given instead, so
        // it lies over no element.
        ui->render(engine, finalTarget, mouseInside ? mouse : Vec2{-1e6f, -1e6f});
        // Taken before the copy and the swap, so the total covers the two renderers and not the
        // presentation.
        submitCpu += threadCpuSeconds() - cpu0;
        // On screen: the finished picture copied to the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, finalTarget.readFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination have the same size, so pixels are copied one to one and the
        // filter has nothing to blend.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        SDL_GL_SwapWindow(window.get());
    }
};

WindowApp::WindowApp(Engine& engine, const WindowOptions& opts)
    : impl_(std::make_unique<Impl>(engine, opts)) {}
WindowApp::~WindowApp() = default;

// Switching off also clears the skid marks already laid, so none stay on the road.
void WindowApp::setFeelEffects(bool on) {
    impl_->feel = on;
    impl_->carEffects.setExtras(on);
    impl_->ui->setMotion(on);
    if (!on) impl_->skidMarks.clear();
}

// Runs as many fixed frames as real time calls for, from none to four, then draws once. Returns
// false when the window should close, in most cases without drawing a last picture.
bool WindowApp::step() {
    Impl& I = *impl_;
    I.pumpEvents();
    const float dt = 1.0f / static_cast<float>(std::max(I.opts.fps, 1));
    Uint64 now = SDL_GetPerformanceCounter();
    double real =
        static_cast<double>(now - I.lastTick) / static_cast<double>(SDL_GetPerformanceFrequency());
    I.lastTick = now;
    // A long stall, such as a dragged window, counts as a quarter second at most.
    I.accumulator += std::min(real, 0.25);
    int ran = 0;
    // The quit check stops the loop at once when a frame asks to close, even with time left over.
    while (I.accumulator >= dt && ran < 4 && !I.quit) {
        if (!I.simulateNext(dt)) break;
        I.accumulator -= dt;
        ++ran;
    }
    // Slower than real time: the game slows down instead of leaping ahead.
    if (ran == 4) I.accumulator = std::min(I.accumulator, static_cast<double>(dt));
    if (I.quit) return false;
    I.draw();
    if (!I.opts.vsync) {
        // A 60 fps cap without vsync.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        // The cap follows the fps option, since dt does. The wait is cut to whole milliseconds: at
        // 30 fps a picture that took 20 ms sleeps 13 ms, not 13.3.
        if (spent < dt) SDL_Delay(static_cast<Uint32>((dt - spent) * 1000));
    }
    return !I.quit;
}

// One frame and one picture per call, without looking at the clock, so the result doesn't depend
// on the machine's speed. It leaves lastTick alone; a later step sees the time spent here, up to
// its own limit.
bool WindowApp::stepOneFrame() {
    Impl& I = *impl_;
    I.pumpEvents();
    if (I.quit) return false;
    I.simulateNext(1.0f / static_cast<float>(std::max(I.opts.fps, 1)));
    // The frame source may have run out, or the game may have asked to quit, during the frame just
    // simulated.
    if (I.quit) return false;
    I.draw();
    return true;
}

void WindowApp::draw() { impl_->draw(); }

// Returns the last picture drawn as RGBA, four bytes a pixel, top row first. The window's GL
// context must be current.
gfx::Image WindowApp::capture() const {
    const gfx::RenderTarget& t = impl_->finalTarget;
    gfx::Image img;
    img.width = t.width();
    img.height = t.height();
    img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    // A target without any size yields an empty image before any GL call is made.
    if (img.pixels.empty()) return img;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.readFramebuffer());
    // Rows are packed without padding, which the stride below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rows(img.pixels.size());
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL reads from the bottom row up.
    const size_t stride = static_cast<size_t>(img.width) * 4;
    // Turns the rows over: in a picture 600 high, row 0 of the image comes from row 599 of the
    // data read.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(rows.data() + stride * static_cast<size_t>(img.height - 1 - y), stride,
                    img.pixels.data() + stride * static_cast<size_t>(y));
    return img;
}

int WindowApp::width() const { return static_cast<int>(impl_->drawableSize().x); }
int WindowApp::height() const { return static_cast<int>(impl_->drawableSize().y); }
WindowApp::FrameStats WindowApp::stats() const {
    const auto& s = impl_->scene->stats();
    // Filled by position, so the order must match the fields of FrameStats. The first number
    // counts scene and interface together, the second the scene alone.
    return {s.drawCalls + impl_->ui->drawCalls(), s.drawCalls, s.renderers, s.particles, s.shadows,
            s.chromaticAberration, s.triangles, s.occluders};
}
WindowApp::CpuTotals WindowApp::cpuTotals() const { return {impl_->simulateCpu, impl_->submitCpu}; }
bool WindowApp::fontLoaded() const { return impl_->ui->hasFont(); }

// Takes a position in pixels with y up and goes through the same path as a real click, including
// the filter that drops input during a replay.
void WindowApp::sendMouseButton(Vec2 pos, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.windowID = SDL_GetWindowID(impl_->window.get());
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = static_cast<Sint32>(pos.x);
    // Back to SDL's y down: in a window 600 high, 100 becomes 500, which toPixels turns into 100
    // again where a point is one pixel.
    ev.button.y = static_cast<Sint32>(static_cast<float>(height()) - pos.y);
    SDL_PushEvent(&ev);
}

void WindowApp::sendMouseMotion(Vec2 pos) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = SDL_GetWindowID(impl_->window.get());
    ev.motion.x = static_cast<Sint32>(pos.x);
    ev.motion.y = static_cast<Sint32>(static_cast<float>(height()) - pos.y);
    SDL_PushEvent(&ev);
}

// Takes SDL's key names. An unknown name gives SDLK_UNKNOWN, which keyOf maps to None. The zeroed
// event has no repeat mark, so the press isn't filtered out, and "F11" switches full-screen as the
// real key does.
void WindowApp::sendKey(std::string_view keyName, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.windowID = SDL_GetWindowID(impl_->window.get());
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // SDL needs a null-terminated string, which a string_view doesn't promise.
    std::string name(keyName);
    ev.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(ev.key.keysym.sym);
    SDL_PushEvent(&ev);
}

}  // namespace sd
