// Feeds the headless driver's command parser: each line of the text is one command to a fresh
// world on the shipped game's first scene, as lumopark-sim would run it. Every reply must be one
// JSON object. `step` and `drag` lines asking for more than a quarter of a second are skipped:
// running long is what they are for, and a fuzzer would only spend its time there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/World.h"

namespace {

bool TakesLong(const std::string& line) {
    std::istringstream words(line);
    std::string command, word, last;
    words >> command;
    if (command != "step" && command != "drag") return false;
    while (words >> word) last = word;
    char* end = nullptr;
    const double seconds = std::strtod(last.c_str(), &end);
    return end != last.c_str() && seconds > 0.25;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Log::Clear();
    Engine::SeedSource::SetSeed(1);
    Engine::World world({LUMO_SOURCE_ASSETS, ""});
    world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
    Engine::SimDriver driver(world);
    if (!world.LoadSceneNow(0).empty()) std::abort();
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; !driver.QuitRequested() && std::getline(lines, line);) {
        if (TakesLong(line)) continue;
        const std::string reply = driver.Execute(line);
        if (!reply.empty() && !nlohmann::json::parse(reply, nullptr, false).is_object()) std::abort();
    }
    return 0;
}
