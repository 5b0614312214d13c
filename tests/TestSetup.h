#pragma once

/// Registers and installs what the test program's worlds contain (the engine's components and
/// systems, and the game's, the renderer's or the bot's as the suite needs). Each suite defines it
/// once, in its folder's SuiteSetup.cpp; TestMain.cpp calls it before any test runs.
void SetUpTestProgram();
