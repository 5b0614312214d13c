#pragma once

#include "engine/scene/FrameSystem.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

/// The list of per-frame systems every world creates, filled by static registrations in the
/// systems' own source files (executables link the engine as a whole archive for this).
class SystemRegistry {
public:
    /// Makes one system for a new world.
    using Factory = std::function<std::unique_ptr<FrameSystem>(World&)>;

    /// Adds a system kind; `order` sorts systems within one phase.
    static bool Register(FramePhase phase, int order, Factory factory);
    /// Creates every registered system in `world`.
    static void CreateAll(World& world);

private:
    struct Entry {
        FramePhase phase;
        int order;
        Factory factory;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace Engine

#define LUMO_SYSTEM_CONCAT_INNER(a, b) a##b
#define LUMO_SYSTEM_CONCAT(a, b) LUMO_SYSTEM_CONCAT_INNER(a, b)
/// Registers a FrameSystem subclass constructed from `World&`.
/// Type may be qualified ("Lumo::Scripts::Pathing"); one registration per line.
#define LUMO_REGISTER_SYSTEM(Type, Phase, Order)                                                       \
    static const bool LUMO_SYSTEM_CONCAT(lumoSystemRegistered_, __LINE__) = ::Engine::SystemRegistry::Register( \
        Phase, Order, [](::Engine::World& w) { return std::unique_ptr<::Engine::FrameSystem>(new Type(w)); })
