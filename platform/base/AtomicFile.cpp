/*
 * Writes, syncs and closes a temporary file, then renames it into place. The first errno met is
 * kept in one variable, so the write, sync and close steps share a single cleanup path.
 */
#include "platform/base/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/Log.h"

namespace sd {

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    // mkstemps makes the file new (O_CREAT | O_EXCL: an existing file or link there is never
    // opened) under a name no one can guess beforehand.
    std::string tmp = path + ".XXXXXX.tmp";
    // The 4 is the length of ".tmp", which mkstemps leaves alone while filling in the X's.
    const int fd = ::mkstemps(tmp.data(), 4);
    if (fd < 0) {
        error = cat("cannot write \"", path, "\": ", std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    std::size_t done = 0;
    int failure = 0;
    while (done < bytes.size()) {
        const ::ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk instead of
            // looping forever.
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!failure && ::fdatasync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && !failure) failure = errno;
    if (failure) {
        ::unlink(tmp.c_str());
        error = cat("cannot write \"", path, "\": ", std::strerror(failure));
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // The message is built before unlink, which could overwrite errno.
        error = cat("cannot write \"", path, "\": ", std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace sd
