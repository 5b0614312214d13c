// Feeds the level tool's colour rewrite scene texts. A text that loads has its roster dealt a
// fixed rotation of the seven colours and rewritten; the writer either refuses with a reason or
// returns a text that loads with exactly those colours (it checks that itself, and so does this).

#include "ColourWriter.h"
#include "FuzzSetup.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/serial/SceneLoader.h"
#include "game/vehicles/Vehicle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine::Log::Clear();
    // The shipped templates never change, so one world keeps them built between inputs.
    static Engine::World world({LUMO_SOURCE_ASSETS, ""});
    Engine::SceneLoader loader(world);
    const Engine::SceneLoader::Result loaded = loader.LoadText(text, "fuzzed.json");
    if (!loaded.errors.empty()) return 0;
    const std::vector<Lumo::Scripts::Vehicle*> roster = Lumo::Tools::ColourWriter::RosterOf(loaded.roots);
    std::vector<ColorEnum> colours;
    for (std::size_t i = 0; i < roster.size(); ++i)
        colours.push_back(AllColorEnums[(i * 3 + 1) % AllColorEnums.size()]);
    std::string out, error;
    if (!Lumo::Tools::ColourWriter::Write(world, "fuzzed.json", text, colours, out, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const Engine::SceneLoader::Result check = loader.LoadText(out, "fuzzed.json");
    const std::vector<Lumo::Scripts::Vehicle*> written = Lumo::Tools::ColourWriter::RosterOf(check.roots);
    if (!check.errors.empty() || written.size() != colours.size()) std::abort();
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (written[i]->vehicleColor != colours[i]) std::abort();
    return 0;
}
