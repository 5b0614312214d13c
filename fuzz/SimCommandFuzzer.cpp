// Feeds the headless driver's command parser: each line of the text is one command, as
// lumopark-sim would run it, to a world opened afresh on the level tool's smallest test level (two cars, a bus,
// the level screen), whose frames cost a fraction of a shipped level's. Every reply must be one
// JSON object. Time is what the game spends, not the parser, so an input runs until its world
// has played half a second: `step` and `drag` lines asking for more than a quarter of a second,
// and `bot on` (whose planner thinks for up to two seconds), are skipped.

#include "FuzzSetup.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr std::int64_t kFramesPerInput = 60;

bool TakesLong(const std::string& line) {
    std::istringstream words(line);
    std::string command, word, last;
    words >> command;
    if (command == "bot") return words >> word && word == "on";
    if (command != "step" && command != "drag") return false;
    while (words >> word) last = word;
    char* end = nullptr;
    const double seconds = std::strtod(last.c_str(), &end);
    return end != last.c_str() && seconds > 0.25;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One world for the whole run keeps the level's templates built; each input opens the level
    // afresh on empty settings, so it does not depend on the inputs before it.
    static Engine::World world({LUMO_FUZZ_LEVEL_ASSETS, ""});
    static const bool quiet = [] {
        world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
        return true;
    }();
    (void)quiet;
    Engine::Log::Clear();
    Engine::SeedSource::SetSeed(1);
    world.Prefs().DeleteAll();
    if (!world.LoadSceneFileNow(LUMO_FUZZ_LEVEL_ASSETS "/scenes/pair.json").empty()) std::abort();
    Engine::SimDriver driver(world);
    const std::int64_t firstFrame = world.FrameCount();
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line;
         !driver.QuitRequested() && world.FrameCount() - firstFrame < kFramesPerInput && std::getline(lines, line);) {
        if (TakesLong(line)) continue;
        const std::string reply = driver.Execute(line);
        if (!reply.empty() && !nlohmann::json::parse(reply, nullptr, false).is_object()) std::abort();
    }
    return 0;
}
