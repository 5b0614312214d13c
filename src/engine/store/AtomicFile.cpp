/*
 * Writes text to a temporary file in the target's own folder and renames it over the target. The
 * order of steps matters: content, mode and sync must succeed on the temporary file before the
 * rename, so a failure up to then leaves the old file as it was.
 */
#include "engine/store/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) { return std::strerror(error); }

// One write may take fewer bytes than asked, so the loop goes on from done; an interrupted call is
// repeated.
bool WriteAll(int file, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(file, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string AtomicFile::Write(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        target = fs::canonical(target, ec);
        if (ec) return "cannot follow the link " + path + ": " + ec.message();
    }
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) return path + " is not a regular file";

    // A leftover from an earlier run is removed first, because O_EXCL refuses a name that exists.
    const std::string temp = target.string() + ".tmp";
    ::unlink(temp.c_str());
    const int file = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) return "cannot create " + temp + ": " + ErrnoText(errno);
    bool written = WriteAll(file, text);
    // The mode given to open is cut by the umask, while fchmod sets the old file's bits exactly,
    // such as 0600.
    if (written && existed) written = ::fchmod(file, old.st_mode & 07777) == 0;
    written = written && ::fsync(file) == 0;
    // Kept now, since close and unlink may change errno.
    int error = errno;
    if (::close(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return "cannot write " + temp + ": " + ErrnoText(error);
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return "cannot replace " + target.string() + ": " + ErrnoText(error);
    }
    // Syncing the folder makes the rename itself durable; file systems that cannot sync folders
    // still renamed atomically, so a failure here is not worth a report.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return "";
}

}  // namespace Engine
