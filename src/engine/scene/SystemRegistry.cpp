#include "engine/scene/SystemRegistry.h"

#include "engine/scene/World.h"

#include <algorithm>

namespace Engine {

std::vector<SystemRegistry::Entry>& SystemRegistry::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

bool SystemRegistry::Register(FramePhase phase, int order, Factory factory) {
    Entries().push_back({phase, order, std::move(factory)});
    return true;
}

void SystemRegistry::CreateAll(World& world) {
    auto sorted = Entries();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    for (auto& e : sorted) world.AddSystem(e.phase, e.factory(world));
}

}  // namespace Engine
