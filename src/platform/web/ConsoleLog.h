#pragma once

#include <cstddef>

namespace Engine {

/// Sends the game's log lines to the browser's console, each at its own level.
///
/// The log's echo goes to stderr, which the page can only show as warnings; a normal start would
/// then fill the console with warnings. Instead the echo is switched off and `Forward` writes
/// the lines written since its last call with `console.log`, `console.warn` or `console.error`
/// by their level. The page calls it after each start-up step and each frame, and before it
/// shows a failure, so no line waits longer than a frame.
class ConsoleLog {
public:
    /// Switches the log's stderr echo off; lines from now on wait for Forward.
    ConsoleLog();
    /// Writes the lines written since the last call to the console.
    void Forward();

private:
    std::size_t next = 0;
};

}  // namespace Engine
