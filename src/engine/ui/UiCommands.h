#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

class SimDriver;

/// The headless driver's UI commands.
///
/// - `click PATH`: a pointer press and release at the centre of the shown, interactable button at
///   PATH, queued on PointerInput and handled in the next frame's Input phase like a finger on the
///   screen (so colliders behind the button see the press too); the command steps that frame.
///   It refuses, without pressing, when PATH is hidden, is not a button, is not interactable, or
///   when the press would not reach the button because something lies over its centre, it has no
///   graphic taking pointer input there, or its centre is off screen.
/// Replies carry "time", "frame", "button" (the button's path) and "canvas" (the point pressed,
/// in canvas reference coordinates).
class UiCommands {
public:
    /// Runs `click PATH`.
    static nlohmann::json Click(SimDriver& driver, const std::vector<std::string>& words);
};

}  // namespace Engine
