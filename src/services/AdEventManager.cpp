/*
 * Creates reward events and connects them to the advert-result receiver. Acquiring an event looks
 * up the world's registry, draws an unused id, stores the event in the registry's map and
 * registers a callback under the same id. The map and the receiver must stay in step: an id enters
 * both on acquisition and leaves both on release or when the registry is disabled.
 */
#include "services/AdEventManager.h"

#include "engine/random/SystemRandom.h"
#include "engine/scene/World.h"
#include "services/AutoEvent.h"
#include "services/PublisherServices.h"

namespace AdEvent {

std::string AdEventManager::NewEventId() {
    Engine::SystemRandom random;
    unsigned char bytes[16];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random.Next(256));
    // Keeps the low four bits and sets the high four to 4, so 0xAB becomes 0x4B and the third
    // group of the text starts with 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Sets the top two bits to binary 10, so 0xFF becomes 0xBF and the fourth group starts with 8,
    // 9, a or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += digits[bytes[i] >> 4];
        id += digits[bytes[i] & 0x0F];
    }
    return id;
}

AdEventManager& AdEventManager::Registry(Engine::World& world) {
    PublicComponentCenter::PublisherServices& services = PublicComponentCenter::PublisherServices::Of(world);
    // A reference that is no longer alive is treated like one never set: a new, empty registry is
    // made and remembered.
    if (!services.eventRegistry.Alive()) {
        Engine::GameObject* holder = world.CreateObject("AdEventManager");
        world.DontDestroyOnLoad(holder);
        services.eventRegistry = holder->AddComponent<AdEventManager>();
    }
    return *services.eventRegistry;
}

std::shared_ptr<AutoEvent> AdEventManager::AcquireEvent(Engine::Component& owner, std::function<void()> action) {
    Engine::World& world = owner.GetWorld();
    AdEventManager& registry = Registry(world);
    PublicComponentCenter::AdResultReceiver& receiver =
        PublicComponentCenter::PublisherServices::Of(world).Ad().Receiver();
    std::string id = NewEventId();
    while (registry.IsLive(id) || receiver.IsRegistered(id)) id = NewEventId();
    auto event = std::make_shared<AutoEvent>(id, Engine::Ref<Engine::Component>(&owner), std::move(action),
                                             Engine::Ref<AdEventManager>(&registry));
    registry.events[id] = event;
    // The callback holds a weak pointer, so the receiver does not extend the event's life; a
    // report that arrives after the event is gone does nothing.
    std::weak_ptr<AutoEvent> weak = event;
    receiver.Register(id, [weak](const std::string& reported) {
        if (auto e = weak.lock()) e->OnReward(reported);
    });
    return event;
}

void AdEventManager::Remove(const std::string& id) {
    if (events.erase(id) == 0) return;
    PublicComponentCenter::PublisherServices::Of(GetWorld()).Ad().Receiver().Unregister(id);
}

void AdEventManager::OnDisable() {
    auto& receiver = PublicComponentCenter::PublisherServices::Of(GetWorld()).Ad().Receiver();
    // Must come before the clear, because the ids to unregister are read from the map itself.
    for (const auto& [id, event] : events) receiver.Unregister(id);
    events.clear();
}

}  // namespace AdEvent
