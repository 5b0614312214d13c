#pragma once

/// The game's part of a program's start-up, after the engine's (Engine::RegisterEngineComponents,
/// Engine::InstallEngineSystems): called by each program's main and each test program that loads
/// the game's scenes.
namespace Lumo {

/// Registers the game's and the services stand-in's component types, the material holder asset
/// kind and the services' driver command and reply field (ad; ads). Calling it again changes nothing.
void RegisterGameComponents();

/// Installs the game's frame system, the publisher services stand-in, in every world made from now
/// on. Calling it again changes nothing.
void InstallGameSystems();

}  // namespace Lumo
