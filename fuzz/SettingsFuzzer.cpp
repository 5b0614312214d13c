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

namespace {

namespace fs = std::filesystem;

const fs::path& PrefsFile() {
    static const fs::path file = FuzzScratchFolder("settings") / "prefs.json";
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzer();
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
