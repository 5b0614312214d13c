#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Lumo::Scripts {

class Vehicle;

/// The passenger manager of a level scene: it receives the level's vehicles from the roster, one
/// passenger per seat to be created in each vehicle's colour.
///
/// Registers in `instance` when created. The roster hands over its vehicles, in roster order,
/// through `InstantiatePlayers` while the level scene is being created; they are kept in
/// `vehiclesToFill`.
class PlayerManager : public Engine::Component {
public:
    /// The scene's passenger manager.
    static Engine::Ref<PlayerManager> instance;

    /// The vehicles handed over by the roster, in its order.
    std::vector<Engine::Ref<Vehicle>> vehiclesToFill;
    /// True while a boarding chain runs; arriving vehicles raise no event meanwhile.
    bool isColormatched = false;

    /// Registers this object in `instance`.
    void Awake() override;
    /// Takes the level's vehicles, whose seats the passengers will fill.
    void InstantiatePlayers(std::vector<Engine::Ref<Vehicle>> vehicles);
};

}  // namespace Lumo::Scripts
