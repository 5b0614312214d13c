#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/ColorEnum.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class Collider;
struct RaycastHit;
}  // namespace Engine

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

    /// The last free-slot search's result (empty when it found none); kept after a bounce-back.
    const Engine::Ref<ParkingSlots>& Slot() const { return slot; }
    /// Whether the vehicle holds the claim on `slot` taken by its current straight exit.
    bool HoldsSlotClaim() const { return holdsSlotClaim; }
    /// Whether the vehicle is on its way to or from its slot: from the straight exit that claimed
    /// it, along its route and in the slot, until it has departed. Such a vehicle ignores taps.
    bool IsOnItsWay() const { return holdsSlotClaim || !canCollideWitOtherVehicle; }

    /// First frame: records home and scale, clears the tap guard and stands the vehicle level.
    void Start() override;
    /// Level editor: stands the vehicle level, keeping only its heading.
    void OnValidate() override;
    /// The tap: bumps into a vehicle in front, or claims a free slot and drives out; ignored while
    /// another tap is under way, after a loss, through the interface, during its garage's release
    /// and while this vehicle is on its way.
    void OnMouseDown() override;
    /// Contacts with the lot's borders start the route; contacts with vehicles bounce back.
    void OnTriggerEnter(Engine::Collider& other) override;

    /// Makes the current world position the home position.
    void SetInitialPosition();
    /// Whether a standing vehicle lies straight ahead, the test a tap makes before its bump (without
    /// the tap's log line); `hit` is where the forward ray met it.
    bool StandingVehicleInFront(Engine::RaycastHit& hit) const;
    /// True when a standing vehicle lies on either front diagonal (both rays must hit something).
    bool CheckForObstacles();
    /// Claims `slot` and drives straight out of the lot at 12 units per second.
    void MoveCarStraight();
    /// A short shake of a vehicle that was struck.
    void ShakeVehicle();

    /// The slot scale (1, 1, 1) when `shift`, else the first-frame scale.
    void ChangeScale(bool shift);
    /// The side run after the lower edge: turns towards `collider` and slides to local x `distance`.
    void MoveToSideBorder(Engine::Transform& collider, float distance);
    /// The road approach after a side border: along z onto the road line, then into the slot.
    void MoveToTargetFromBorder();
    /// The upper border: turns towards the slot and goes straight into it.
    void MoveToTargetFromUpBorder();
    /// The curved approach through the slot's enter point to its stop point, then the arrival.
    void MoveToSlot();

    /// Claims the first seat without a child and returns it; null when every seat has one.
    Engine::Transform* GetFreeSeat();
    /// Once every seat is claimed: full, and 1 s of real time later the departure and win report.
    void IsVehicleFull();
    /// The departure: backs out towards the slot's enter point, then drives to the exit.
    void VehicleGoing();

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
    bool CheckForVehicleInFront(Engine::RaycastHit& hit);
    static bool BlocksTheWay(const Engine::RaycastHit& hit);
    void KeepHeadingOnly();
    void ReplaceMove(Engine::TweenHandle move);
    void HideRemovableParts();
    void Arrive();
    void DriveToExit();

    /// Set by the straight exit that claimed `slot`, cleared once the claim is given back or the
    /// vehicle has reached a border: only such a claim may be given back on a vehicle contact.
    bool holdsSlotClaim = false;
    std::vector<Engine::Ref<Engine::MeshRenderer>> vehMesh;
    float distance = 30.0f;
    bool isCollided = false;
    Engine::Ref<ParkingSlots> slot;
    bool canCollideWitOtherVehicle = true;
};

}  // namespace Lumo::Scripts
