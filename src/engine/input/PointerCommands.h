#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

class SimDriver;

/// The headless driver's pointer commands, fed through the same path as a finger on the screen.
///
/// - `tap PATH`: a press and a release at the screen point of the centre of the collider of the
///   shown object at PATH (seen through the main camera), both queued at once and handled in the
///   next frame's Input phase; the command steps that one frame. The tap lands on whatever the
///   camera ray meets first there, so an object hidden behind another is not reached.
/// - `tapxy X Y`: the same at a point of the 1080 × 1920 UI reference layout (pixels, y down
///   from the top edge), converted to screen pixels as the canvas is placed.
/// - `drag X1 Y1 X2 Y2 SECONDS`: a press at the first reference point (one frame), then one move
///   per frame along the straight line for SECONDS, the release at the second point coming with
///   the last move.
/// Replies carry "time", "frame", "screen" (the press point in screen pixels) and "hit" (path of
/// the object whose collider the press met, or null).
class PointerCommands {
public:
    /// Runs `tap PATH`.
    static nlohmann::json Tap(SimDriver& driver, const std::vector<std::string>& words);
    /// Runs `tapxy X Y`.
    static nlohmann::json TapXY(SimDriver& driver, const std::vector<std::string>& words);
    /// Runs `drag X1 Y1 X2 Y2 SECONDS`.
    static nlohmann::json Drag(SimDriver& driver, const std::vector<std::string>& words);
};

}  // namespace Engine
