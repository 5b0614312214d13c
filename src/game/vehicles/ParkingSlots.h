#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace AdEvent {
class AutoEvent;
}

namespace Lumo::Scripts {

/// One parking place of the row at the top of the board.
///
/// On its first frame the slot takes its two approach points from its first two children: the
/// enter point in front of it and the stop point where a vehicle parks. `isOccupied` is set by
/// the vehicle that claims it. A slot may start locked: it is then left out of
/// `ParkingManager::slots`, shows its `locked` look, and a tap on it offers a rewarded advert;
/// once the reward is earned it joins the usable slots at the end of the list. The slot holds its
/// reward event from each activation to the following deactivation.
class ParkingSlots : public Engine::Component {
public:
    /// The point in front of the slot where a parking vehicle's path bends in.
    Engine::Ref<Engine::Transform> enterPoint;
    /// The parking position; its rotation is the parked vehicle's heading.
    Engine::Ref<Engine::Transform> stopPoint;
    /// A vehicle has claimed the slot.
    bool isOccupied = false;

    /// Takes the enter and stop points from the first two children.
    void Start() override;
    /// Acquires the reward event that unlocks the slot.
    void OnEnable() override;
    /// Releases the reward event.
    void OnDisable() override;
    /// Offers the unlock when the slot is locked and nothing else is in the way.
    void OnMouseDown() override;

    /// The reward action: makes the slot usable, last in the list.
    void UnlockSlot_Callback();
    /// The reward event held while the slot is active (null while inactive).
    const std::shared_ptr<AdEvent::AutoEvent>& UnlockEvent() const { return unlockSlot; }

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<ParkingSlots>& f) {
        f.Add("enterPoint", &ParkingSlots::enterPoint)
            .Add("stopPoint", &ParkingSlots::stopPoint)
            .Add("isOccupied", &ParkingSlots::isOccupied)
            .Add("normal", &ParkingSlots::normal)
            .Add("locked", &ParkingSlots::locked);
    }

private:
    /// Posts the reward event, asking for a rewarded advert.
    void CheckLockStatus();

    Engine::Ref<Engine::GameObject> normal;
    Engine::Ref<Engine::GameObject> locked;
    std::shared_ptr<AdEvent::AutoEvent> unlockSlot;
};

}  // namespace Lumo::Scripts
