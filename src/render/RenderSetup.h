#pragma once

/// The renderer's part of a program's start-up, after the engine's: called by the programs that
/// draw (the game, the web build, the level tool's pictures, the render tests and benchmark).
namespace Engine {

/// Installs the renderer's frame system, the procedural animation that poses figures, doors and
/// boxes, in every world made from now on. Calling it again changes nothing.
void InstallRenderSystems();

}  // namespace Engine
