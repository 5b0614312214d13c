#pragma once

#include "engine/scene/Component.h"
#include "game/level/ComponentEvent.h"

/// Holder of the game's one static event.
///
/// `OnNewVehArrived` is raised when a vehicle has parked, or the passengers have been re-sorted,
/// while no boarding chain runs; the passenger manager subscribes while it is active. The event
/// lives for the whole run and works whether or not an EventManager stands in the scene; the
/// component itself has no behaviour.
class EventManager : public Engine::Component {
public:
    /// A vehicle has arrived in its slot (or the queue was re-sorted) with no boarding under way.
    static ComponentEvent OnNewVehArrived;
};
