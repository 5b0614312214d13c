#pragma once

#include <string>

namespace Engine {

/// Replaces a file's contents so that a reader or a crash sees the old file or the new one,
/// never a mix, and the new one survives a power cut once the call returns.
///
/// The text goes to a temporary file beside the target (`<target>.tmp`), takes the old file's
/// mode, is synced and is renamed over it, then the folder is synced so the
/// rename itself is durable. A symbolic link is followed: its target is replaced and the link
/// stays. A missing file is created with the usual mode for new files (0666 less the umask).
class AtomicFile {
public:
    /// Writes `text` to `path`; returns an empty string when it worked, else what failed
    /// ("cannot write <temp>: No space left on device"). The old file is untouched on failure.
    static std::string Write(const std::string& path, const std::string& text);
};

}  // namespace Engine
