#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumo::Scripts {

/// The tutorial of a tutorial level: a pointing hand moves from vehicle to vehicle in a fixed
/// order, only the vehicle it points at can be tapped, and a world-space label says what to do.
///
/// It registers in `instance` when created. The level stores the listed vehicles' tap colliders
/// switched off; the first frame moves the hand to the first point and switches the first
/// collider on, and each tap the vehicle accepts calls `MoveHand` before the vehicle decides
/// whether it bumps or leaves. Once the shorter of the two lists is used up the hand is hidden;
/// colliders switched on stay on. The instruction texts follow the order car, bus, van: the first
/// tap shows `carTXT`, the second `busTXT`, the third `vanTXT`.
class Helper : public Engine::Component {
public:
    /// Seconds the hand takes to move to the next point.
    static constexpr double HandMoveSeconds = 0.5;

    /// The level's tutorial, if any.
    static Engine::Ref<Helper> instance;

    /// The hand's successive positions, one per tutorial step.
    std::vector<Engine::Ref<Engine::Transform>> points;
    /// The tap colliders of the vehicles to tap, in tutorial order.
    std::vector<Engine::Ref<Engine::BoxCollider>> vehicleColliders;
    /// The pointing hand.
    Engine::Ref<Engine::GameObject> handIcon;
    /// The instruction label.
    Engine::Ref<Engine::Text> info;
    /// Instruction shown after the first tap.
    std::string carTXT;
    /// Instruction shown after the third tap.
    std::string vanTXT;
    /// Instruction shown after the second tap.
    std::string busTXT;

    /// Registers this object in `instance`.
    void Awake() override;
    /// Moves the hand to the first point and makes the first vehicle tappable.
    void Start() override;

    /// Advances the tutorial by one accepted tap.
    void MoveHand();
    /// Number of accepted taps so far (the current tutorial step).
    std::int32_t Count() const { return count; }

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<Helper>& f) {
        f.Add("points", &Helper::points)
            .Add("vehicleColliders", &Helper::vehicleColliders)
            .Add("handIcon", &Helper::handIcon)
            .Add("info", &Helper::info)
            .Add("carTXT", &Helper::carTXT)
            .Add("vanTXT", &Helper::vanTXT)
            .Add("busTXT", &Helper::busTXT);
    }

private:
    void MoveHandTo(std::size_t step);

    std::int32_t count = 0;
};

}  // namespace Lumo::Scripts
