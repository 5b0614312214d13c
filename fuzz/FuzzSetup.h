#pragma once

#include "bot/BotSetup.h"
#include "engine/log/Log.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

/// Silences the log's echo and gives the fuzzers' worlds what lumopark-sim's contain: the
/// engine's, the game's and the bot's components and systems. Each fuzzer calls it from
/// LLVMFuzzerInitialize.
inline void SetUpFuzzer() {
    Engine::Log::SetEcho(false);
    Lumo::Bot::SetUpBotProgram();
}

/// A folder of this process's own ("lumo-fuzz-<name>-<pid>"), memory-backed when the system has
/// one (so the store's syncs cost nothing), made empty on the first call and removed when the run
/// ends; later calls return the same folder whatever their `name`.
inline const std::filesystem::path& FuzzScratchFolder(const std::string& name) {
    namespace fs = std::filesystem;
    static const struct Folder {
        fs::path path;
        explicit Folder(const std::string& name)
            : path((fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                   ("lumo-fuzz-" + name + "-" + std::to_string(::getpid()))) {
            fs::remove_all(path);
            fs::create_directories(path);
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder(name);
    return folder.path;
}
