/*
 * Reports facts about the host machine and passes requests to vibrate, quit or open a web address
 * on to optional hooks. Memory size and system name are read once, when Device is constructed.
 * Device::openURL and BrowserLauncher::open both apply isOpenableAddress before acting. The
 * launcher then opens a browser tab under Emscripten, or elsewhere starts xdg-open as a child
 * process whose pid it keeps until reap finds it finished.
 */
#include "platform/input/Device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/base/Log.h"

extern char** environ;

namespace sd {

namespace {

int machineMemoryMb() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it can't determine; 4096 MB is assumed then.
    if (pages <= 0 || pageSize <= 0) return 4096;
    // Widened before multiplying, since long may have 32 bits: 4194304 pages of 4096 bytes make
    // 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string machineDescription() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return cat("Linux ", u.release);
}

// Only s is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// An address as it may appear in a log line: control characters shown as '?', cut short.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 200)) {
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (s.size() > 200) out += "...";
    return out;
}

}  // namespace

// The order matters: fromValue casts a name's index to the enum, so "OSXPlayer" becomes value 3.
std::span<const std::string_view> enumNames(RuntimePlatform) {
    static constexpr std::array<std::string_view, 6> names{
        "LinuxPlayer", "LinuxEditor", "WindowsPlayer", "OSXPlayer", "Android", "IPhonePlayer"};
    return names;
}

Device::Device(Engine&) : operatingSystem_(machineDescription()), memoryMb_(machineMemoryMb()) {}

void Device::vibrate() {
    ++vibrations_;
    if (vibrateHook_) vibrateHook_();
}

bool Device::isOpenableAddress(std::string_view a) {
    size_t schemeLen = 0;
    if (startsWithNoCase(a, "https://"))
        schemeLen = 8;
    else if (startsWithNoCase(a, "http://"))
        schemeLen = 7;
    else
        return false;
    for (char c : a) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;  // spaces, newlines and other control characters
    }
    std::string_view rest = a.substr(schemeLen);
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.find('\\') == std::string_view::npos;
}

bool Device::openURL(std::string_view address) {
    if (!isOpenableAddress(address)) {
        logWarning(cat("refused to open \"", printable(address),
                       "\": only http and https addresses are opened"));
        return false;
    }
    // Recorded before the hook runs, so an address stays in the list even when the hook fails.
    opened_.emplace_back(address);
    logInfo(cat("open address ", address));
    if (openHook_ && !openHook_(opened_.back())) {
        logWarning(cat("could not open \"", address, "\" in the browser"));
        return false;
    }
    return true;
}

void Device::quit() {
    if (!quitRequested_) logInfo("quit requested");
    quitRequested_ = true;
    // Runs on every call, while the log line appears only for the first.
    if (quitHook_) quitHook_();
}

// ---- Browser --------------------------------------------------------------------------------

BrowserLauncher::~BrowserLauncher() { reap(); }

void BrowserLauncher::reap() {
    // WNOHANG keeps this from blocking: 0 means the child still runs, so its pid stays for a later
    // reap.
    std::erase_if(children_, [](int pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;  // finished, or no longer ours
    });
}

bool BrowserLauncher::open(const std::string& address) {
    reap();
    if (!Device::isOpenableAddress(address)) {
        logWarning(cat("refused to open \"", printable(address),
                       "\": only http and https addresses are opened"));
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In the browser a new tab, which learns nothing of the game's page (with "noopener" the
    // browser answers null even when the tab opened, so there is no answer to read).
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
    return true;
#else
    std::string program = "xdg-open";
    std::string arg = address;
    // The address is one argument and no shell parses it, so characters such as '&' reach xdg-open
    // unchanged.
    std::array<char*, 3> argv{program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the result, not in errno. Success means only that the process
    // started.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        logWarning(cat("could not start xdg-open: ", std::strerror(rc)));
        return false;
    }
    children_.push_back(pid);
    return true;
#endif
}

}  // namespace sd
