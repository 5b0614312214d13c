#pragma once

#include "bot/BotSetup.h"
#include "engine/setup/EngineSetup.h"
#include "game/setup/GameSetup.h"

/// What the fuzzers' worlds contain, as in lumopark-sim: the engine's, the game's and the bot's
/// components and systems. Each fuzzer calls it from LLVMFuzzerInitialize.
inline void SetUpFuzzWorlds() {
    Engine::RegisterEngineComponents();
    Lumo::RegisterGameComponents();
    Engine::InstallEngineSystems();
    Lumo::InstallGameSystems();
    Lumo::Bot::InstallBotSystems();
}
