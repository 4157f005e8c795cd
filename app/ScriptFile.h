#pragma once
// Reading a scenario script from disk. Only a regular file is read, and only up to a size no
// hand-written script comes near: a device (/dev/zero), a pipe, a folder or a file the kernel
// refuses to read (/proc/self/mem) is reported instead of read without end or taken as empty.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

inline constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;

// Fills TEXT with the file's contents; the reason when it cannot (nothing else is changed).
std::optional<std::string> readScriptFile(const std::filesystem::path& file, std::string& text,
                                          std::size_t maxBytes = kMaxScriptBytes);

}  // namespace app
