/*
 * Keeps a list of colour-aid components and, on every processed frame, first drops the dead
 * references and then refreshes each component whose object is active in the hierarchy.
 */
#include "game/flow/ColorSymbolsSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/flow/ColorSymbols.h"

#include <algorithm>

namespace Lumo::Scripts {

ColorSymbolsSystem::ColorSymbolsSystem(Engine::World&) {}

void ColorSymbolsSystem::Add(ColorSymbols& symbols) {
    if (std::none_of(all.begin(), all.end(), [&](const auto& r) { return r.Raw() == &symbols; }))
        all.emplace_back(&symbols);
}

void ColorSymbolsSystem::Process(double) {
    std::erase_if(all, [](const Engine::Ref<ColorSymbols>& r) { return !r.Alive(); });
    // By index: a refresh adds objects, never ColorSymbols, but stays safe if one did.
    for (std::size_t i = 0; i < all.size(); ++i) {
        // This refers to the component itself, not to the list entry, so it stays valid if `all`
        // reallocates during the refresh.
        ColorSymbols& symbols = *all[i].Raw();
        if (symbols.gameObject->ActiveInHierarchy())
            symbols.GetWorld().Guard(&symbols, "Refresh", [&] { symbols.Refresh(); });
    }
}

}  // namespace Lumo::Scripts
