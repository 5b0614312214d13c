// Feeds the settings store's file reader. Each text becomes the settings file; the store must
// open it (or set it aside), and what it kept must survive a write and a second open unchanged.

#include "FuzzSetup.h"
#include "engine/log/Log.h"
#include "engine/store/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, memory-backed when the system has one (so the store's syncs
// cost nothing), removed when the run ends.
fs::path ScratchFolder() {
    static const struct Folder {
        fs::path path = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                        ("lumo-fuzz-settings-" + std::to_string(::getpid()));
        Folder() {
            fs::remove_all(path);
            fs::create_directories(path);
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

const fs::path& PrefsFile() {
    static const fs::path file = ScratchFolder() / "prefs.json";
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEcho(false);
    SetUpFuzzWorlds();
    PrefsFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = PrefsFile().string();
    Engine::Log::Clear();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    nlohmann::json kept;
    {
        Engine::SettingsStore store(path);
        store.SetInt("fuzz.written", 1);
        store.Flush();
        kept = store.ToJson();
    }
    // Every value the store kept reads back the same from the file it wrote.
    if (Engine::SettingsStore(path).ToJson() != kept) std::abort();
    std::error_code ec;
    fs::remove(path + ".damaged", ec);
    return 0;
}
