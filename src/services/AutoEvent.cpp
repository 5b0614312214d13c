/*
 * Runs the owner's action when a matching reward is reported, and leaves registration to the
 * registry, which may already be gone.
 */
#include "services/AutoEvent.h"

#include "engine/scene/World.h"
#include "services/AdEventManager.h"

namespace AdEvent {

AutoEvent::AutoEvent(std::string eventId, Engine::Ref<Engine::Component> owner, std::function<void()> action,
                     Engine::Ref<AdEventManager> registry)
    : eventId(std::move(eventId)), owner(std::move(owner)), action(std::move(action)), registry(std::move(registry)) {}

void AutoEvent::Release() {
    if (registry.Alive()) registry->Remove(eventId);
}

bool AutoEvent::Registered() const { return registry.Alive() && registry->IsLive(eventId); }

void AutoEvent::OnReward(const std::string& reportedId) {
    // A reward for an empty action or a dead owner is dropped silently; the owner check must
    // precede Raw(), whose result is dereferenced below.
    if (reportedId != eventId || !action || !owner.Alive()) return;
    Engine::Component* target = owner.Raw();
    target->GetWorld().Guard(target, "reward", action);
}

}  // namespace AdEvent
