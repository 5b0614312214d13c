#pragma once

/// The engine's part of a program's start-up. Nothing registers itself: each program's main and
/// each test program calls these before it makes a world, so what a world contains is what the
/// program asked for, never what happened to be linked.
namespace Engine {

/// Registers the engine's component types (the names scene files use), its asset kinds (material,
/// sound, sprite) and its driver commands and reply fields (tap, tapxy, drag, click; sounds).
/// Calling it again changes nothing.
void RegisterEngineComponents();

/// Installs the engine's frame systems (pointer input, UI, routines, tweens, particle effects,
/// contacts, audio, UI layout) in every world made from now on. Calling it again changes nothing.
void InstallEngineSystems();

}  // namespace Engine
