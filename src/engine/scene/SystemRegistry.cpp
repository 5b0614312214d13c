/*
 * Keeps one process-wide list of system factories and builds each new world's systems from it. A
 * system must be installed before CreateAll runs to reach that world. The order of installing does
 * not matter, since Installed and CreateAll both walk the frame order table.
 */
#include "engine/scene/SystemRegistry.h"

#include "engine/scene/FrameOrder.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

std::vector<SystemRegistry::Entry>& SystemRegistry::Entries() {
    // A function-local static is built on first use, so even an install during static
    // initialisation finds the list ready.
    static std::vector<Entry> entries;
    return entries;
}

void SystemRegistry::Install(const std::string& name, Factory factory) {
    if (!FrameOrder::Find(name)) throw std::logic_error("the frame order has no place for the system " + name);
    auto& entries = Entries();
    if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; })) return;
    entries.push_back({name, std::move(factory)});
}

std::vector<std::string> SystemRegistry::Installed() {
    std::vector<std::string> names;
    for (const FrameSlot& slot : FrameOrder::Slots())
        for (const Entry& e : Entries())
            if (e.name == slot.system) names.push_back(e.name);
    return names;
}

void SystemRegistry::CreateAll(World& world) {
    if (Entries().empty())
        throw std::logic_error(
            "no frame systems are installed: the program's main calls Engine::InstallEngineSystems()");
    for (const FrameSlot& slot : FrameOrder::Slots())
        for (Entry& e : Entries())
            if (e.name == slot.system) world.AddSystem(slot.phase, e.factory(world));
}

}  // namespace Engine
