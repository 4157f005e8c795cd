// The scenario script reader: any bytes split into words and checked against the runner's
// command table. Every input must end in a script or a line-numbered error, never a crash.
#include "app/Script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Commands.h"
#include "platform/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (sd::log::setStderrLevel(sd::LogLevel::Off), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    app::ParseResult r = app::parseScript(text, app::allCommands(), "fuzz.sd");
    if (r.error && r.error->line < 1) __builtin_trap();  // errors always name a line
    for (const app::ScriptLine& line : r.script.lines)
        if (!line.command || line.number < 1) __builtin_trap();
    return 0;
}
