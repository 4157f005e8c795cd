// runWindow as the app calls it: no display, a screenshot, a screenshot that cannot be
// written, and the game quitting.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TestScene.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/window/WindowApp.h"
#include "platform/window/WindowFrontEnd.h"

using namespace sd;

namespace {

// Quits the game in its third frame, as a menu's quit button would.
class Quitter : public Behaviour {
    SD_COMPONENT(Quitter, Behaviour)
  public:
    // Public so that a test can still read the count after runWindow has returned.
    int frames = 0;
    static void describe(Describe<Quitter>&) {}
    void update() override {
        // The equality makes the request once, in the third update alone. The count goes on rising
        // if frames keep coming, so a final value of 3 shows that the loop stopped there.
        if (++frames == 3) engine().service<Device>().quit();
    }
};
SD_REGISTER(Quitter)

// Sets an environment variable for the life of the guard.
class EnvGuard {
  public:
    // The old value is copied into a string before the change, because setenv and unsetenv may
    // invalidate the pointer getenv returned. A null value removes the variable. The name is kept
    // as a pointer, so it has to outlive the guard, as a literal does.
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was absent before is removed again, not left behind as an empty string.
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    // Holds no value when the variable was not set, which differs from being set to an empty
    // string.
    std::optional<std::string> old_;
};

}  // namespace

TEST(WindowFrontEnd, WithoutADisplayNothingRunsAndTheCallerIsTold) {
    // X11 and Wayland each have their own variable, so both are cleared. The guards put them back
    // when the test ends, and later tests in the same process find the display again.
    EnvGuard display("DISPLAY", nullptr);
    EnvGuard wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_FALSE(displayAvailable());
    Engine engine;
    engine.emptyScene().create("Probe").addComponent<Quitter>();
    LogCapture log;
    WindowOptions o;
    o.screenshot = std::filesystem::temp_directory_path() / "never.png";
    EXPECT_EQ(runWindow(engine, o), kNoWindow);
    EXPECT_TRUE(log.contains("no display"));
    EXPECT_EQ(engine.time().frameCount, 0) << "no frame ran";
    EXPECT_FALSE(std::filesystem::exists(*o.screenshot));
}

TEST(WindowFrontEnd, ScreenshotRunsTheFramesAndWritesThePicture) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    // The process id in the first name keeps parallel runs from writing over each other. The
    // second path fails because its folder does not exist.
    struct Case {
        std::filesystem::path file;
        int status;
    } cases[] = {
        {std::filesystem::temp_directory_path() /
             ("stuntdrive-shot-" + std::to_string(::getpid()) + ".png"),
         kWindowDone},
        {std::filesystem::temp_directory_path() / "no-such-folder" / "shot.png", kWindowFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // A new engine for each case starts the frame count at zero, so the exact count of 5 below
        // holds for both.
        Engine engine;
        engine.registerScene("Drive", wtest::buildDrivingScene);
        engine.loadScene("Drive");
        WindowOptions o;
        o.width = 200;
        o.height = 120;
        o.hidden = true;
        o.screenshot = c.file;
        o.frames = 5;
        LogCapture log;
        EXPECT_EQ(runWindow(engine, o), c.status);
        // Checked for both cases: a picture that cannot be written changes the status, not the
        // number of frames run.
        EXPECT_EQ(engine.time().frameCount, 5);
        if (c.status == kWindowDone) {
            auto img = gfx::readPng(c.file);
            ASSERT_TRUE(img);
            EXPECT_EQ(img->width, 200);
            // A blank picture would also have the right width, so the colours are checked too.
            EXPECT_GT(wtest::shareLike(*img, wtest::bluish), 0.1);
            std::filesystem::remove(c.file);
        } else {
            EXPECT_TRUE(log.contains("shot.png")) << "the message names the file";
        }
    }
}

TEST(WindowFrontEnd, TheGameQuittingClosesTheWindow) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Engine engine;
    auto& q = engine.emptyScene().create("Probe").addComponent<Quitter>();
    WindowOptions o;
    o.width = 160;
    o.height = 90;
    o.hidden = true;
    o.sound = false;
    o.maxFrames = 600;  // a bound, should quitting fail
    EXPECT_EQ(runWindow(engine, o), kWindowDone);
    EXPECT_EQ(q.frames, 3);
}

TEST(WindowFrontEnd, WithoutOpenGL33TheWindowSaysSoAndNothingRuns) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    const char* sw = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // The null test has to come first, since building a std::string from a null pointer is
    // undefined.
    if (!sw || std::string(sw) != "1")
        GTEST_SKIP() << "needs Mesa's software renderer to cap the version";
    EnvGuard cap("MESA_GL_VERSION_OVERRIDE", "3.0");
    Engine engine;
    engine.emptyScene().create("Probe").addComponent<Quitter>();
    LogCapture log;
    WindowOptions o;
    o.hidden = true;
    o.sound = false;
    EXPECT_EQ(runWindow(engine, o), kNoWindow);
    // The status is the same as with no display, so the message is what tells the two apart.
    EXPECT_TRUE(log.contains("OpenGL 3.3"));
    EXPECT_EQ(engine.time().frameCount, 0);
}
