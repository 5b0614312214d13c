/*
 * Forwards both lookups to the world's PublisherServices, so callers need just the world and no
 * state is kept here.
 */
#include "services/GameEntry.h"

#include "services/PublisherServices.h"

namespace PublicComponentCenter {

AdComponent& GameEntry::Ad(Engine::World& world) { return PublisherServices::Of(world).Ad(); }

AntiaddictionComponent& GameEntry::Antiaddiction(Engine::World& world) {
    return PublisherServices::Of(world).Antiaddiction();
}

}  // namespace PublicComponentCenter
