#pragma once

#include "engine/scene/FrameSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// The per-frame systems every new world creates. A program's main (and each test program) installs
/// them at start-up: Engine::InstallEngineSystems, then the game's, the renderer's or the bot's
/// install calls as that program needs. Each system takes its place from the FrameOrder table.
class SystemRegistry {
public:
    /// Makes one system for a new world.
    using Factory = std::function<std::unique_ptr<FrameSystem>(World&)>;

    /// Installs the system called `name` in every world made from now on. Installing a name again
    /// keeps the first; a name the frame order does not hold throws std::logic_error.
    static void Install(const std::string& name, Factory factory);
    /// Installs system class S, constructed from `World&`, under `name`.
    template <typename S>
    static void Install(const std::string& name) {
        Install(name, [](World& world) { return std::unique_ptr<FrameSystem>(new S(world)); });
    }
    /// The installed systems' names, in frame order.
    static std::vector<std::string> Installed();
    /// Creates every installed system in `world`, in frame order. Throws std::logic_error when
    /// nothing is installed: such a world would silently run no input, tweens or contacts.
    static void CreateAll(World& world);

private:
    struct Entry {
        std::string name;
        Factory factory;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace Engine
