#pragma once

/// The engine's part of a program's start-up. Nothing registers itself: each program's main and
/// each test program calls these before it makes a world, so what a world contains is what the
/// program asked for, never what happened to be linked.
namespace Engine {

/// Registers the engine's component types (the names scene files use), its asset kinds (material,
/// sound, sprite) and its driver commands and reply fields (tap, tapxy, drag, click; sounds).
/// Calling it again changes nothing.
void RegisterEngineComponents();

/// RegisterEngineComponents in parts, so a start-up can spread it over turns: the parts, called in
/// order from 0 to kEngineRegistrationParts - 1, register what RegisterEngineComponents does in its
/// order. Calling a part again, or one out of range, changes nothing.
inline constexpr int kEngineRegistrationParts = 4;
void RegisterEngineComponentsPart(int part);

/// Installs the engine's frame systems (pointer input, UI, routines, tweens, particle effects,
/// contacts, audio, UI layout) in every world made from now on. Calling it again changes nothing.
void InstallEngineSystems();

}  // namespace Engine
