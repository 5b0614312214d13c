#pragma once

#include "services/AdComponent.h"
#include "services/AntiaddictionComponent.h"

namespace Engine {
class World;
}

namespace PublicComponentCenter {

/// Access to the publisher services package's components for the world the game runs in.
class GameEntry {
public:
    /// The advert and store-page front.
    static AdComponent& Ad(Engine::World& world);
    /// The play-time compliance front.
    static AntiaddictionComponent& Antiaddiction(Engine::World& world);
};

}  // namespace PublicComponentCenter
