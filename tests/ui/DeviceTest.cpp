// The device service: addresses that may be opened, vibration, quitting.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/input/Device.h"

using namespace sd;

// The device service checks an address before passing it to a hook, and keeps a list of those it
// opened. Hooks take the place of the real actions, so opening and quitting can be observed within
// the test process. The other tests cover the values a device reports, which can be overridden to
// imitate another platform, and the browser launcher, which makes its own address check.
TEST(Device, OnlyWellFormedHttpAddressesOpen) {
    const std::pair<const char*, bool> cases[] = {
        {"https://play.google.com/store/apps/details?id=com.stuntdrive.game", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a#b", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"market://details?id=x", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm -rf", false},
        {"https://example.com/\t", false},
        {" https://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"http:/example.com", false},
        {"", false},
    };
    Engine engine;
    auto& dev = engine.service<Device>();
    std::vector<std::string> hooked;
    // The hook records the address and returns true to report it as opened.
    dev.setOpenHook([&](const std::string& a) {
        hooked.push_back(a);
        return true;
    });
    LogCapture cap;
    size_t accepted = 0;
    for (auto [address, ok] : cases) {
        EXPECT_EQ(dev.openURL(address), ok) << address;
        // The flag adds 1 or 0, so accepted ends as the number of addresses expected to open, here
        // 3.
        accepted += ok;
    }
    EXPECT_EQ(dev.openedAddresses().size(), accepted);
    // The hook saw the same addresses in the same order as the service lists, so no refused one
    // reached it.
    EXPECT_EQ(hooked, dev.openedAddresses());
    // The address is kept exactly as it was given.
    EXPECT_EQ(dev.openedAddresses().front(), cases[0].first);
    EXPECT_TRUE(cap.contains("refused to open \"javascript:alert(1)\""));
    EXPECT_FALSE(cap.contains("\nrm")) << "control characters never reach the log";
}

TEST(Device, SettingsVibrationAndQuit) {
    Engine engine;
    auto& dev = engine.service<Device>();
    // Memory size and system name are checked loosely, while the platform and identifier have
    // fixed expected values.
    EXPECT_GT(dev.systemMemorySize(), 0);
    EXPECT_FALSE(dev.operatingSystem().empty());
    EXPECT_EQ(dev.platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(dev.identifier(), "com.stuntdrive.game");
    dev.setOperatingSystem("Android OS 8.1.0 / API-27");
    dev.setSystemMemorySize(1536);
    dev.setPlatform(RuntimePlatform::Android);
    // The first 16 characters end right after the version, so the API suffix is left out of the
    // comparison.
    EXPECT_EQ(dev.operatingSystem().substr(0, 16), "Android OS 8.1.0");
    EXPECT_EQ(dev.systemMemorySize(), 1536);

    dev.vibrate();
    dev.vibrate();
    EXPECT_EQ(dev.vibrations(), 2);

    int quits = 0;
    // The hook is set before quit, which both marks the request and calls the hook once.
    dev.setQuitHook([&] { ++quits; });
    EXPECT_FALSE(dev.quitRequested());
    dev.quit();
    EXPECT_TRUE(dev.quitRequested());
    EXPECT_EQ(quits, 1);
}

TEST(Device, BrowserLauncherRefusesBadAddressesWithoutStartingAnything) {
    // The launcher is used without an engine or device, so the refusals below are its own.
    BrowserLauncher launcher;
    LogCapture cap;
    EXPECT_FALSE(launcher.open("file:///etc/passwd"));
    // The scheme and host are well formed here; the backticks, semicolon and space in the path
    // must still lead to a refusal.
    EXPECT_FALSE(launcher.open("https://x.com/`id`; ls"));
    EXPECT_TRUE(cap.contains("refused"));
}
