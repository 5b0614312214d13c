/*
 * Runs and prunes the subscriber list, judging entries by whether their component is still alive.
 */
#include "game/level/ComponentEvent.h"

#include "engine/scene/World.h"

#include <algorithm>

void ComponentEvent::Raise() {
    std::erase_if(entries, [](const Entry& e) { return !e.target.Alive(); });
    const std::vector<Entry> snapshot = entries;
    for (const Entry& e : snapshot) {
        // Checked again because an earlier callback in this same raise may have destroyed the
        // target.
        if (!e.target.Alive()) continue;
        Engine::Component* target = e.target.Raw();
        target->GetWorld().Guard(target, name.c_str(), e.call);
    }
}

void ComponentEvent::RemoveLast(const Engine::Component* target, const std::string& method) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->target.Raw() == target && it->method == method) {
            // A reverse iterator's base() lies one element further on, hence std::next. Removing A
            // from [A, B, A] erases index 2.
            entries.erase(std::next(it).base());
            return;
        }
    }
}
