#pragma once

#include "engine/driver/SimDriver.h"
#include "engine/scene/World.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Lumo::Bot {

/// One headless run of a level scene, made exactly as `lumopark-sim --seed S --scene-file FILE`
/// makes it: the run-wide seed is set first, then the world is built with a recording sound
/// output and a driver, then the scene is opened. So the deal of seed S here is the deal a
/// designer sees when starting the driver with that seed.
///
/// Settings are kept in memory, so runs never touch the player's saved progress. A level's
/// managers register in class-wide fields and its passenger manager listens to the one static
/// event, so only one session may be open at a time: close one before opening the next.
class LevelSession {
public:
    /// Opens `sceneFile` with assets from `assetsDir`, seeded with `seed` when given.
    LevelSession(const std::string& assetsDir, const std::string& sceneFile, std::optional<std::uint64_t> seed);

    /// The scene's load errors (empty when it loaded).
    const std::vector<std::string>& LoadErrors() const { return loadErrors; }
    /// The world.
    Engine::World& World() { return *world; }
    /// The driver over the world.
    Engine::SimDriver& Driver() { return *driver; }
    /// Steps frames until the passengers have walked in (at most a second of game time); false
    /// when the level has no passenger manager or the queue stays empty.
    bool WaitForQueue();

private:
    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Engine::SimDriver> driver;
    std::vector<std::string> loadErrors;
};

}  // namespace Lumo::Bot
