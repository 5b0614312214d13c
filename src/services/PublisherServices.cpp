#include "services/PublisherServices.h"

#include "engine/scene/World.h"
#include "services/StandInAdvertProvider.h"

namespace PublicComponentCenter {

PublisherServices::PublisherServices(Engine::World& world)
    : world(world), ad(world, std::make_unique<StandInAdvertProvider>(world)) {}

PublisherServices::~PublisherServices() = default;

PublisherServices& PublisherServices::Of(Engine::World& world) { return world.System<PublisherServices>(); }

std::vector<AdRequest> PublisherServices::RequestsSinceLastReport() {
    const auto& all = ad.Requests();
    // The request list must not shrink between calls, or this start would pass its end. With 5
    // requests and 3 already reported, the last 2 come back.
    std::vector<AdRequest> fresh(all.begin() + static_cast<std::ptrdiff_t>(reportedRequests), all.end());
    reportedRequests = all.size();
    return fresh;
}

void PublisherServices::Process(double dt) { ad.Provider().Advance(dt); }

double PublisherServices::QuietFor() const { return ad.Provider().QuietFor(); }

}  // namespace PublicComponentCenter
