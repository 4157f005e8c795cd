#include "platform/window/WindowApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Gl.h"
#include "platform/window/SceneRenderer.h"

namespace sd {

namespace {

// SDL's video subsystem for the life of the window.
struct SdlVideo {
    SdlVideo() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw WindowUnavailable(cat("no display: ", SDL_GetError()));
    }
    ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct ContextDeleter {
    void operator()(void* c) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c)); }
};

}  // namespace

struct WindowApp::Impl {
    Engine& engine;
    WindowOptions opts;
    SdlVideo video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<void, ContextDeleter> context;
    // GL objects below are dropped before the context (members go in reverse order).
    std::unique_ptr<gfx::SceneRenderer> scene;
    gfx::RenderTarget finalTarget;
    Uint64 lastTick = 0;
    double accumulator = 0;
    bool quit = false;
    bool fullscreen = false;

    Impl(Engine& e, const WindowOptions& o) : engine(e), opts(o) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
        if (opts.hidden) flags |= SDL_WINDOW_HIDDEN;
        if (opts.fullscreen && !opts.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        int w = std::clamp(opts.width, 64, 8192), h = std::clamp(opts.height, 64, 8192);
        window.reset(SDL_CreateWindow("stuntdrive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
        if (!window) throw WindowUnavailable(cat("the window could not be opened: ", SDL_GetError()));
        context.reset(SDL_GL_CreateContext(window.get()));
        if (!context)
            throw WindowUnavailable(cat("OpenGL 3.3 core is not available: ", SDL_GetError()));
        if (epoxy_gl_version() < 33)
            throw WindowUnavailable(cat("OpenGL 3.3 core is not available (the driver offers ", epoxy_gl_version() / 10,
                                        ".", epoxy_gl_version() % 10, ")"));
        fullscreen = opts.fullscreen && !opts.hidden;
        SDL_GL_SetSwapInterval(opts.vsync && !opts.screenshot ? 1 : 0);
        try {
            scene = std::make_unique<gfx::SceneRenderer>();
        } catch (const std::exception& ex) {
            throw WindowUnavailable(ex.what());
        }
        logInfo(cat("window: OpenGL ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", ",
                    reinterpret_cast<const char*>(glGetString(GL_VERSION))));
        lastTick = SDL_GetPerformanceCounter();
    }

    Vec2 drawableSize() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window.get(), &w, &h);
        return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    }

    void handle(const SDL_Event& ev) {
        switch (ev.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_KEYDOWN:
                if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
                break;
            default:
                break;
        }
    }

    void pumpEvents() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) handle(ev);
    }

    void simulate(float dt) {
        engine.service<UISystem>().setScreenSize(drawableSize());
        engine.frame(dt);
        if (engine.service<Device>().quitRequested()) quit = true;
    }

    void draw() {
        Vec2 size = drawableSize();
        int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        finalTarget.resize(w, h, false);
        scene->render(engine, finalTarget);
        // On screen: the finished picture copied to the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, finalTarget.readFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        SDL_GL_SwapWindow(window.get());
    }
};

WindowApp::WindowApp(Engine& engine, const WindowOptions& opts) : impl_(std::make_unique<Impl>(engine, opts)) {}
WindowApp::~WindowApp() = default;

bool WindowApp::step() {
    Impl& I = *impl_;
    I.pumpEvents();
    const float dt = 1.0f / static_cast<float>(std::max(I.opts.fps, 1));
    Uint64 now = SDL_GetPerformanceCounter();
    double real = static_cast<double>(now - I.lastTick) / static_cast<double>(SDL_GetPerformanceFrequency());
    I.lastTick = now;
    I.accumulator += std::min(real, 0.25);
    int ran = 0;
    while (I.accumulator >= dt && ran < 4 && !I.quit) {
        I.simulate(dt);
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
        if (spent < dt) SDL_Delay(static_cast<Uint32>((dt - spent) * 1000));
    }
    return !I.quit;
}

bool WindowApp::stepOneFrame() {
    Impl& I = *impl_;
    I.pumpEvents();
    if (I.quit) return false;
    I.simulate(1.0f / static_cast<float>(std::max(I.opts.fps, 1)));
    if (I.quit) return false;
    I.draw();
    return true;
}

void WindowApp::draw() { impl_->draw(); }

gfx::Image WindowApp::capture() const {
    const gfx::RenderTarget& t = impl_->finalTarget;
    gfx::Image img;
    img.width = t.width();
    img.height = t.height();
    img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    if (img.pixels.empty()) return img;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.readFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rows(img.pixels.size());
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL reads from the bottom row up.
    const size_t stride = static_cast<size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(rows.data() + stride * static_cast<size_t>(img.height - 1 - y), stride,
                    img.pixels.data() + stride * static_cast<size_t>(y));
    return img;
}

int WindowApp::width() const { return static_cast<int>(impl_->drawableSize().x); }
int WindowApp::height() const { return static_cast<int>(impl_->drawableSize().y); }
int WindowApp::drawCalls() const { return impl_->scene->stats().drawCalls; }
bool WindowApp::fontLoaded() const { return false; }

void WindowApp::sendMouseButton(Vec2 pos, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.windowID = SDL_GetWindowID(impl_->window.get());
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = static_cast<Sint32>(pos.x);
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

void WindowApp::sendKey(std::string_view keyName, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.windowID = SDL_GetWindowID(impl_->window.get());
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    std::string name(keyName);
    ev.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(ev.key.keysym.sym);
    SDL_PushEvent(&ev);
}

// ---- Entry points ----------------------------------------------------------------------

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

int runWindow(Engine& engine, const WindowOptions& opts) {
    if (!displayAvailable()) {
        logError("stuntdrive: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the window cannot open");
        return kNoWindow;
    }
    std::unique_ptr<WindowApp> app;
    try {
        app = std::make_unique<WindowApp>(engine, opts);
    } catch (const WindowUnavailable& e) {
        logError(cat("stuntdrive: ", e.what()));
        return kNoWindow;
    }
    if (opts.screenshot) {
        long frames = std::max(1L, opts.frames);
        for (long i = 0; i < frames; ++i)
            if (!app->stepOneFrame()) break;
        if (auto err = gfx::writePng(*opts.screenshot, app->capture())) {
            logError(cat("stuntdrive: the screenshot was not saved: ", *err));
            return kWindowFailed;
        }
        logInfo(cat("screenshot written to ", opts.screenshot->string()));
        return kWindowDone;
    }
    long drawn = 0;
    while (app->step()) {
        if (opts.maxFrames > 0 && ++drawn >= opts.maxFrames) break;
    }
    return kWindowDone;
}

}  // namespace sd
