#pragma once
// The phone around the game: vibration, system description, the runtime platform, the
// package identifier, opening addresses in the system browser, quitting.
//
// The system description and memory size are settings so tests and scripts choose them.
// Headless, vibrations are counted and opened addresses recorded; the window installs hooks
// that really open the browser and close the game.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace sd {

enum class RuntimePlatform {
    LinuxPlayer,
    LinuxEditor,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer
};
std::span<const std::string_view> enumNames(RuntimePlatform);

class Device {
  public:
    explicit Device(Engine& engine);

    void vibrate();
    int vibrations() const { return vibrations_; }

    const std::string& operatingSystem() const { return operatingSystem_; }
    void setOperatingSystem(std::string text) { operatingSystem_ = std::move(text); }
    // In MB; the machine's memory unless set.
    int systemMemorySize() const { return memoryMb_; }
    void setSystemMemorySize(int mb) { memoryMb_ = mb; }
    RuntimePlatform platform() const { return platform_; }
    void setPlatform(RuntimePlatform p) { platform_ = p; }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }

    // True for an http:// or https:// address (scheme in any case) with a host and no
    // spaces or control characters.
    static bool isOpenableAddress(std::string_view address);
    // Opens ADDRESS in the system browser (through the hook; recorded either way). Any other
    // address is refused with a warning and false.
    bool openURL(std::string_view address);
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    // Installed by the window: opens an address that passed the check; false on failure.
    void setOpenHook(std::function<bool(const std::string&)> hook) { openHook_ = std::move(hook); }

    // Asks the game to close: sets the flag and calls the hook the window installs.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    void setQuitHook(std::function<void()> hook) { quitHook_ = std::move(hook); }
    void setVibrateHook(std::function<void()> hook) { vibrateHook_ = std::move(hook); }

  private:
    int vibrations_ = 0;
    std::string operatingSystem_;
    int memoryMb_ = 0;
    RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    std::string identifier_ = "com.stuntdrive.game";
    std::vector<std::string> opened_;
    bool quitRequested_ = false;
    std::function<bool(const std::string&)> openHook_;
    std::function<void()> quitHook_;
    std::function<void()> vibrateHook_;
};

// Opens checked http(s) addresses with xdg-open, started directly with an argument array
// (never through a shell) and not waited for; finished children are reaped on later calls
// and when the launcher goes. The window installs one as the Device's open hook.
class BrowserLauncher {
  public:
    BrowserLauncher() = default;
    BrowserLauncher(const BrowserLauncher&) = delete;
    BrowserLauncher& operator=(const BrowserLauncher&) = delete;
    ~BrowserLauncher();
    // False when the address fails Device::isOpenableAddress or the program cannot start.
    bool open(const std::string& address);

  private:
    void reap();
    std::vector<int> children_;
};

}  // namespace sd
