#pragma once

/// The game's part of a program's start-up, after the engine's (Engine::RegisterEngineComponents,
/// Engine::InstallEngineSystems): called by each program's main and each test program that loads
/// the game's scenes.
namespace Lumo {

/// Registers the game's and the services stand-in's component types, the material holder asset
/// kind and the services' driver command and reply field (ad; ads). Calling it again changes nothing.
void RegisterGameComponents();

/// RegisterGameComponents in parts, so a start-up can spread it over turns (the browser's module
/// compiles each function on its first call, which registering makes): the parts, called in order
/// from 0 to kGameRegistrationParts - 1, register what RegisterGameComponents does in its order.
/// Calling a part again, or one out of range, changes nothing.
inline constexpr int kGameRegistrationParts = 4;
void RegisterGameComponentsPart(int part);

/// Installs the game's frame system, the publisher services stand-in, in every world made from now
/// on. Calling it again changes nothing.
void InstallGameSystems();

}  // namespace Lumo
