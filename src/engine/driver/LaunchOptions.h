#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// Command-line options shared by the game and the headless driver.
///
/// `--assets DIR`, `--prefs FILE`, `--seed N` and `--scene-file FILE` are known to both; the
/// remaining arguments are kept in `rest` for the binary's own options.
class LaunchOptions {
public:
    /// Assets folder (found next to the binary or in the source tree when not given).
    std::string assetsDir;
    /// Settings store file (the user's data folder when not given).
    std::string prefsFile;
    /// Run-wide random seed, when given.
    std::optional<std::uint64_t> seed;
    /// Scene file to open instead of build index 0.
    std::string sceneFile;
    /// Arguments not consumed here, in order.
    std::vector<std::string> rest;
    /// Problems with the arguments, one line each.
    std::vector<std::string> errors;

    /// Parses argv; `argv[0]` is used to find the assets folder.
    static LaunchOptions Parse(int argc, char** argv);
    /// Removes `flag` from `rest` and reports whether it was there.
    bool TakeFlag(const std::string& flag);
    /// Removes `option VALUE` from `rest` and returns VALUE.
    std::optional<std::string> TakeValue(const std::string& option);
};

}  // namespace Engine
