#pragma once

#include "engine/scene/FrameSystem.h"
#include "engine/scene/Ref.h"
#include "services/AdComponent.h"
#include "services/AntiaddictionComponent.h"

#include <cstddef>
#include <vector>

namespace Engine {
class World;
}

namespace AdEvent {
class AdEventManager;
class Notification;
}  // namespace AdEvent

namespace PublicComponentCenter {

/// The publisher services package of one world: its advert front, its compliance front, the
/// reward-event registry and the toast.
///
/// Every world gets one, so the package is in place in every scene without level data. It starts
/// with the stand-in advert provider and lets it count down on real time each frame; the registry
/// and the toast are scene objects kept across scene loads, made on first use.
class PublisherServices : public Engine::FrameSystem {
public:
    /// The package of `world`, with the stand-in advert provider.
    explicit PublisherServices(Engine::World& world);
    ~PublisherServices() override;

    /// The package of `world`.
    static PublisherServices& Of(Engine::World& world);

    /// The advert and store-page front.
    AdComponent& Ad() { return ad; }
    /// The loading-panel and log-canvas front.
    AntiaddictionComponent& Antiaddiction() { return antiaddiction; }
    /// The world the package serves.
    Engine::World& GetWorld() const { return world; }

    /// The requests made since the previous call (the headless driver's "ads").
    std::vector<AdRequest> RequestsSinceLastReport();

    /// The reward-event registry while it exists (it is made on first use).
    Engine::Ref<AdEvent::AdEventManager> eventRegistry;
    /// The toast while it exists (it is made on first use).
    Engine::Ref<AdEvent::Notification> notification;

    /// Lets the advert provider's real-time countdowns run.
    void Process(double dt) override;
    /// The advert provider's quiet span.
    double QuietFor() const override;

private:
    Engine::World& world;
    AdComponent ad;
    AntiaddictionComponent antiaddiction;
    std::size_t reportedRequests = 0;
};

}  // namespace PublicComponentCenter
