/*
 * Maps a regular file read-only and unmaps it when the object is destroyed.
 */
#include "render/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

MappedFile::~MappedFile() {
    if (bytes) munmap(const_cast<unsigned char*>(bytes), size);
}

bool MappedFile::Open(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "file \"" + path + "\" cannot be opened";
        return false;
    }
    struct stat info {};
    // Directories, pipes and devices are refused here, as their size does not describe mappable
    // contents.
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // mmap rejects a length of zero, so an empty file skips it and succeeds with `bytes` null,
    // which also tells the destructor to unmap nothing.
    if (ok && info.st_size > 0) {
        void* mapped = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ok = mapped != MAP_FAILED;
        if (ok) {
            bytes = static_cast<const unsigned char*>(mapped);
            size = static_cast<std::size_t>(info.st_size);
        }
    }
    // The mapping outlives the descriptor.
    close(fd);
    if (!ok) error = "file \"" + path + "\" cannot be read";
    return ok;
}

}  // namespace Engine
