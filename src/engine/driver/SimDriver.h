#pragma once

#include "engine/log/Log.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class World;

/// The headless driver's command interpreter: one command line in, one JSON reply line out.
///
/// Every reply is `{"ok": true, ...}` or `{"ok": false, "error": "..."}` and carries "log", the
/// log lines written since the previous reply, plus every registered reply field. Built-in
/// commands: step, dump, prefs, scene, load, pref, quit, help; others come from
/// SimCommandRegistry. Time advances only through `step`, in frames of 1/120 s.
class SimDriver {
public:
    /// Length of one headless frame.
    static constexpr double kFrame = 1.0 / 120.0;
    /// Longest `step` one command may ask for (an hour of game time), so a typo cannot hang a run.
    static constexpr double kMaxStep = 3600.0;

    /// Reads a command's SECONDS argument: a number from 0 to kMaxStep; raises SimError naming
    /// the problem otherwise.
    static double ParseSeconds(const std::string& text);

    /// Drives `world`; the first reply carries the log lines written since `logMark` (by default
    /// from now on; a mark taken before the world was built also shows what building it logged).
    explicit SimDriver(World& world, std::size_t logMark = Log::Count());

    /// Runs one command line; returns the reply line, or an empty string for blank and comment lines.
    std::string Execute(const std::string& line);
    /// Runs one command and returns the reply object.
    nlohmann::json Run(const std::string& line);
    /// True after `quit`.
    bool QuitRequested() const { return quit; }
    /// The driven world.
    World& GetWorld() { return world; }
    /// Advances the world by whole frames covering `seconds`.
    void Step(double seconds);
    /// Advances the world by one frame.
    void StepFrame();
    /// The objects of the subtree at `path` (or of every root), in pre-order.
    nlohmann::json Dump(const std::string& path) const;
    /// One object's entry as `dump` prints it.
    static nlohmann::json DumpObject(const GameObject& object);
    /// Finds an object, shown or hidden, by its unique path; raises SimError when none.
    GameObject& Resolve(const std::string& path) const;

private:
    nlohmann::json RunBuiltIn(const std::vector<std::string>& words, bool& handled);
    nlohmann::json SceneReply() const;

    World& world;
    std::size_t logMark = 0;
    bool quit = false;
};

}  // namespace Engine
