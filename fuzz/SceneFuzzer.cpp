// Feeds the scene loader scene files and template files. A text saying "lumopark-template" is
// stored as a template file in a copy of the shipped assets folder and loaded through a scene
// that copies it; any other text is read as a scene file. The shipped assets stay reachable, so
// mutated scenes still meet real templates and materials. Refusals are fine; crashes, leaks,
// undefined behaviour and hangs are not.

#include "FuzzSetup.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/serial/SceneLoader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder whose entries link to the shipped assets, except templates/, which holds links to the
// shipped templates and the fuzzed one.
const fs::path& TemplateAssets() {
    static const fs::path root = [] {
        const fs::path dir = FuzzScratchFolder("scene") / "assets";
        fs::create_directories(dir / "templates");
        for (const auto& entry : fs::directory_iterator(LUMO_SOURCE_ASSETS))
            if (entry.path().filename() != "templates") fs::create_symlink(entry.path(), dir / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(fs::path(LUMO_SOURCE_ASSETS) / "templates"))
            fs::create_symlink(entry.path(), dir / "templates" / entry.path().filename());
        return dir;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzer();
    TemplateAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine::Log::Clear();
    if (text.find("\"lumopark-template\"") != std::string::npos) {
        std::ofstream(TemplateAssets() / "templates" / "Fuzzed.json", std::ios::binary | std::ios::trunc) << text;
        Engine::World world({TemplateAssets().string(), ""});
        Engine::SceneLoader(world).LoadText(
            R"({"format": "lumopark-scene", "version": 1, "name": "Copy", "objects": [{"name": "Copy", "template": "Fuzzed"}]})",
            "copy.json");
    } else {
        // The shipped templates never change, so one world keeps them built between inputs.
        static Engine::World world({LUMO_SOURCE_ASSETS, ""});
        Engine::SceneLoader(world).LoadText(text, "fuzzed.json");
    }
    return 0;
}
