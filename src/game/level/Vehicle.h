#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/ColorEnum.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Lumo::Scripts {

class Garage;
class ParkingSlots;

/// One car, van or bus on the board: its colour, its seats and the flags of its way from the lot
/// through a parking slot to the exit.
///
/// The object also carries a box collider (tap target, ray target and trigger) and its own sound
/// source. A seat is free while its seat point has no child. `isMovingStraight` and `counter`
/// are shared by every vehicle for the whole run: the first keeps vehicle taps apart (one bump
/// or straight exit at a time), the second records that the current bump has played its hit
/// sound and effect. A new vehicle has `distance` 30 and `canCollideWitOtherVehicle` set; every
/// other flag starts false.
class Vehicle : public Engine::Component {
public:
    /// A tapped vehicle is in its bump move or straight exit; every tap is ignored meanwhile.
    static bool isMovingStraight;
    /// 1 once the hit sound and effect of the current bump have played.
    static std::int32_t counter;

    /// The vehicle's colour.
    ColorEnum vehicleColor = ColorEnum::Red;
    /// The seat points.
    std::vector<Engine::Ref<Engine::Transform>> seats;
    /// The current bump move or straight exit.
    Engine::TweenHandle movingZdir;
    /// Every seat has been claimed.
    bool isFull = false;
    /// Home position in the lot (world space), target of the bounce-back.
    glm::vec3 originalPosition{0.0f};
    /// Parts hidden when the vehicle turns into its slot approach.
    std::vector<Engine::Ref<Engine::GameObject>> removableParts;
    /// The local scale the vehicle had on its first frame.
    glm::vec3 ogScale{0.0f};
    /// The local scale used in the slot.
    glm::vec3 newScale{0.0f};
    /// Number of seats claimed.
    std::int32_t playersInSeat = 0;
    /// Tapped and moving forward (bump move or straight exit); other vehicles' rays ignore it.
    bool isMovingForward = false;
    /// The garage the vehicle came out of or stands in front of, if any.
    Engine::Ref<Garage> garage;

    /// Number of seat points, claimed or not.
    std::int32_t SeatCount() const { return static_cast<std::int32_t>(seats.size()); }
    /// Takes `colorEnum` as the vehicle's colour and gives the body parts its vehicle material;
    /// without a material for it the body keeps its look.
    void ChangeColor(ColorEnum colorEnum);
    /// Length of the straight exit in the parent's local units (always 30).
    float Distance() const { return distance; }
    /// Whether the vehicle has touched a border of the lot and is on its route.
    bool IsCollided() const { return isCollided; }
    /// Whether the vehicle still belongs to the lot, as a blocker and for vehicle contacts.
    bool CanCollideWitOtherVehicle() const { return canCollideWitOtherVehicle; }
    /// The body parts that take the colour's material.
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& VehMesh() const { return vehMesh; }

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<Vehicle>& f) {
        f.Add("vehicleColor", &Vehicle::vehicleColor)
            .Add("seats", &Vehicle::seats)
            .Add("vehMesh", &Vehicle::vehMesh)
            .Add("isFull", &Vehicle::isFull)
            .Add("originalPosition", &Vehicle::originalPosition)
            .Add("removableParts", &Vehicle::removableParts)
            .Add("ogScale", &Vehicle::ogScale)
            .Add("newScale", &Vehicle::newScale)
            .Add("playersInSeat", &Vehicle::playersInSeat)
            .Add("isMovingForward", &Vehicle::isMovingForward);
    }

private:
    std::vector<Engine::Ref<Engine::MeshRenderer>> vehMesh;
    float distance = 30.0f;
    bool isCollided = false;
    Engine::Ref<ParkingSlots> slot;
    bool canCollideWitOtherVehicle = true;
};

}  // namespace Lumo::Scripts
