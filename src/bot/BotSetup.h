#pragma once

/// The bot's part of a program's start-up, after the engine's and the game's: called by the
/// programs that play with the bot (lumopark-sim, the level tool, the content gates, the solver
/// benchmark). The shipped game and the browser build never link it.
namespace Lumo::Bot {

/// Installs the bot player's frame system in every world made from now on and adds the driver's
/// `bot` command. Calling it again changes nothing.
void InstallBotSystems();

/// The whole start-up of a program that plays with the bot: registers the engine's and the game's
/// component types, then installs the engine's, the game's and the bot's systems.
void SetUpBotProgram();

}  // namespace Lumo::Bot
