#pragma once

#include <string>
#include <vector>

namespace Lumo::Tools {

/// Takes a picture of a level with the game's own renderer: it starts the `lumopark` binary
/// offscreen on the scene file, lets it run to a game time and writes that frame as a PNG.
///
/// The binary is looked for in the LUMOPARK_BINARY environment variable, then where the build
/// put it, then next to this tool. It is started directly (no shell), with SDL's offscreen video
/// and dummy sound drivers unless the environment chooses others.
class GameRenderer {
public:
    /// The `lumopark` binary to use, or "" when there is none.
    static std::string FindBinary(const std::string& selfPath);
    /// Runs `binary` with `arguments`; returns its exit status, or -1 with `error` when it could
    /// not start or did not exit normally.
    static int Run(const std::string& binary, const std::vector<std::string>& arguments, std::string& error);
};

}  // namespace Lumo::Tools
