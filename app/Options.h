#pragma once
// The command line of `stuntdrive` (see app/README.md for the list of options).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/Log.h"

namespace app {

struct Options {
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> replay;  // play this replay back headless
    std::optional<std::filesystem::path> track;   // play this track file (starts in TK_Gameplay)
    std::optional<std::filesystem::path> publishTrack;  // the editor's helper run: publish it
    std::optional<std::filesystem::path> dataDir;
    uint64_t seed = 0;
    int fps = 60;
    sd::LogLevel logLevel = sd::LogLevel::Warning;  // on stderr; the log file gets every line
    bool fresh = false;                             // start with an empty preference store
    bool noAnalytics = false;                       // record no analytics events
    std::optional<std::string> scene;               // start in this scene instead of build index 0
    std::optional<std::filesystem::path> screenshot;  // window only: save frame N and quit
    std::optional<long> frames;
    bool help = false;
    bool version = false;
};

struct CommandLine {
    Options options;
    std::optional<std::string> error;  // what is wrong with the arguments
};

// ARGS are the arguments after the program name. Options take their value as the next
// argument or after '=' (--fps=30).
CommandLine parseCommandLine(std::span<const std::string_view> args);

std::string usage();
std::string versionText();

}  // namespace app
