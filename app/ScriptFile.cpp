#include "app/ScriptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Log.h"

namespace app {

namespace {

// Closes the descriptor however the read ends.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> readScriptFile(const std::filesystem::path& file, std::string& text,
                                          std::size_t maxBytes) {
    auto problem = [&](std::string_view what) { return sd::cat("the script ", file, " ", what); };
    // O_NONBLOCK: opening a pipe with no writer would otherwise wait for ever.
    Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) return problem(sd::cat("cannot be opened: ", std::strerror(errno)));
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return problem(sd::cat("cannot be read: ", std::strerror(errno)));
    if (S_ISDIR(st.st_mode)) return problem("is a folder, not a script file");
    if (!S_ISREG(st.st_mode))
        return problem("is not a regular file (a device, pipe or socket); give a script file");
    if (static_cast<std::size_t>(st.st_size) > maxBytes)
        return problem(
            sd::cat("is too large (", st.st_size, " bytes; a script may have ", maxBytes, ")"));

    std::string buffer;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(in.fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return problem(sd::cat("cannot be read: ", std::strerror(errno)));
        }
        if (n == 0) break;
        // The size on disk can lie (files in /proc report 0), so the limit holds while reading.
        if (buffer.size() + static_cast<std::size_t>(n) > maxBytes)
            return problem(sd::cat("is too large (more than ", maxBytes, " bytes)"));
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
    text = std::move(buffer);
    return std::nullopt;
}

}  // namespace app
