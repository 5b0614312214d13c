#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <string>

namespace AdEvent {

class AdEventManager;

/// A reward event: the link between one feature that pays with a rewarded advert and the adverts
/// shown for it.
///
/// Made by `AdEventManager::AcquireEvent` with a fresh random id (a version-4 UUID in its
/// 36-character text form) and the owner's action. Every reward reported under the id runs the
/// action once, on the owner's behalf; firing does not consume the event, so it can be posted
/// again and again. `Release` unregisters it for good: a reward reported later reaches nobody.
class AutoEvent {
public:
    /// The event's id, passed with every rewarded advert posted for it.
    const std::string& EventId() const { return eventId; }
    /// The parameterless action given at acquisition.
    const std::function<void()>& Action() const { return action; }
    /// Unregisters the event; does nothing when it is no longer registered.
    void Release();
    /// Whether the event is still registered.
    bool Registered() const;
    /// The component the action belongs to.
    const Engine::Ref<Engine::Component>& Owner() const { return owner; }
    /// The registry the event was filed in.
    const Engine::Ref<AdEventManager>& Registry() const { return registry; }

    /// Runs the action once if `reportedId` is this event's id.
    void OnReward(const std::string& reportedId);

    /// Made by the registry only.
    AutoEvent(std::string eventId, Engine::Ref<Engine::Component> owner, std::function<void()> action,
              Engine::Ref<AdEventManager> registry);

private:
    std::string eventId;
    Engine::Ref<Engine::Component> owner;
    std::function<void()> action;
    Engine::Ref<AdEventManager> registry;
};

}  // namespace AdEvent
