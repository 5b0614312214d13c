/*
 * Takes a vehicle from a tap in the lot through a parking slot to the exit, as a chain of tweens
 * in which trigger contacts and completion callbacks start the next stage. A tap either bumps a
 * blocker and springs back, or claims a slot and drives straight until a border contact picks the
 * route into it. Claiming the last seat starts the departure, which gives the slot back. The slot
 * found at the tap serves all later stages, so it must stay set until DriveToExit. The static
 * flags are shared, so one vehicle's bump or straight exit holds off taps on the others.
 */
#include "game/vehicles/Vehicle.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/level/EventManager.h"
#include "game/level/VehicleController.h"
#include "game/passengers/PlayerManager.h"
#include "game/presentation/EffectsManager.h"
#include "game/presentation/Helper.h"
#include "game/presentation/SoundController.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/LotBorders.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"

#include <algorithm>

namespace Lumo::Scripts {

namespace {

void SwitchSound(Engine::Component& vehicle, bool on) {
    if (auto* source = vehicle.GetComponent<Engine::AudioSource>()) source->enabled = on;
}

}  // namespace

bool Vehicle::isMovingStraight = false;
std::int32_t Vehicle::counter = 0;

void Vehicle::ChangeColor(ColorEnum colorEnum) {
    // Stored before the early returns, so the colour changes even when the body cannot be
    // repainted.
    vehicleColor = colorEnum;
    // A roster without a vehicle holder has reported that once already.
    const auto& holder = VehicleController::instance->VehiclesMaterialHolder;
    if (!holder) return;
    std::shared_ptr<Engine::Material> material = holder->FindMaterialByName(colorEnum);
    if (!material) return;
    for (const auto& renderer : vehMesh) renderer->material = material;
}

void Vehicle::Start() {
    SetInitialPosition();
    // Must be read before MoveToSlot sets the scale to (1, 1, 1); ChangeScale(false) goes back to
    // this value.
    ogScale = transform->localScale;
    // The flag is static and outlives the vehicles: left set by an earlier level, it would block
    // every tap.
    isMovingStraight = false;
    KeepHeadingOnly();
}

void Vehicle::OnValidate() { KeepHeadingOnly(); }

// Drops pitch and roll, so (5, 90, 0) becomes (0, 90, 0); the forward rays and moves then stay
// horizontal.
void Vehicle::KeepHeadingOnly() {
    const glm::vec3 euler = transform->EulerAngles();
    transform->SetEulerAngles({0.0f, euler.y, 0.0f});
}

void Vehicle::SetInitialPosition() { originalPosition = transform->Position(); }

void Vehicle::OnMouseDown() {
    Engine::Log::Write(std::string("Mousemoving:") + (isMovingStraight ? "True" : "False"));
    const auto* pointer = GetWorld().GetSystem<Engine::PointerInput>();
    // A vehicle on its way has a slot already: a second exit from the road would claim another
    // one and leave the first empty for good.
    if (isMovingStraight || IsOnItsWay() || GameManager::instance->gameOver ||
        (pointer && pointer->IsPointerOverUI()) || (garage && !garage->canMoveNext))
        return;
    if (Helper::instance) Helper::instance->MoveHand();

    Engine::RaycastHit hit;
    if (CheckForVehicleInFront(hit)) {
        isMovingStraight = true;
        // Makes BlocksTheWay pass over this vehicle and marks it in OnTriggerEnter as the one that
        // strikes.
        isMovingForward = true;
        // One unit past the blocker's face, so that the two vehicles are sure to touch.
        const glm::vec3 target = transform->Position() + transform->Forward() * (hit.distance + 1.0f);
        // With a hit at distance 4 the target lies 5 units ahead. The move has no completion
        // callback: the contact pauses it, and the return move started in OnTriggerEnter clears
        // the flags.
        ReplaceMove(Engine::Tweens::Of(*this).Move(*transform, target, 0.2).SetEase(Engine::Ease::InQuad));
        return;
    }

    slot = ParkingManager::instance->CheckForFreeSlot();
    // No flag has been set yet, so the next tap can search again.
    if (!slot.IsSet()) {
        Engine::Log::Write("All Slots are Full");
        return;
    }
    // Reached only by a vehicle that really leaves; a bump or a failed search has returned before.
    if (garage) garage->RemoveObstacle(this);
    MoveCarStraight();
}

// The one reported hit decides: if it is a border or a vehicle already under way, the way counts
// as clear.
bool Vehicle::StandingVehicleInFront(Engine::RaycastHit& hit) const {
    const auto& physics = GetWorld().System<Engine::Physics>();
    return physics.Raycast(transform->Position(), transform->Forward(), hit) && BlocksTheWay(hit);
}

bool Vehicle::CheckForVehicleInFront(Engine::RaycastHit& hit) {
    if (!StandingVehicleInFront(hit)) return false;
    Engine::Log::Write("Vehicle detected in front!");
    return true;
}

bool Vehicle::CheckForObstacles() {
    const auto& physics = GetWorld().System<Engine::Physics>();
    // Both rays start at the vehicle's position and point 45 degrees to either side of its
    // heading, as local directions turned into world space.
    const glm::vec3 origin = transform->Position();
    Engine::RaycastHit left;
    Engine::RaycastHit right;
    if (!physics.Raycast(origin, transform->TransformDirection(glm::normalize(glm::vec3(-1.0f, 0.0f, 1.0f))), left) ||
        !physics.Raycast(origin, transform->TransformDirection(glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f))), right))
        return false;
    if (BlocksTheWay(left)) {
        Engine::Log::Write("Vehicle detected on the left!");
        return true;
    }
    if (BlocksTheWay(right)) {
        Engine::Log::Write("Vehicle detected on the right!");
        return true;
    }
    return false;
}

// Call it only with a hit from a successful ray, since the collider is used unchecked. Vehicles
// driving forward or already past a border do not block.
bool Vehicle::BlocksTheWay(const Engine::RaycastHit& hit) {
    const Vehicle* other = hit.collider->GetComponent<Vehicle>();
    return other && other->canCollideWitOtherVehicle && !other->isMovingForward;
}

void Vehicle::MoveCarStraight() {
    const auto& sound = SoundController::Instance;
    sound->PlayOneShot(sound->tapSound, 0.5f);
    // Needs a slot that is set. It is marked at the tap, not on arrival, so it counts as taken
    // during the whole drive.
    slot->isOccupied = true;
    holdsSlotClaim = true;
    isMovingStraight = true;
    isMovingForward = true;
    // The end is worked out in the parent's space and then turned into world space for Move. From
    // local (2, 0, 1), heading 0 gives (2, 0, 31) and heading 90 gives (32, 0, 1).
    const glm::vec3 localEnd = transform->localPosition + transform->localRotation * glm::vec3(0.0f, 0.0f, distance);
    const Engine::Transform* parent = transform->Parent();
    const glm::vec3 end = parent ? parent->TransformPoint(localEnd) : localEnd;
    // Speed based, so 12 is units per second: 30 units would take 2.5 s, unless a contact pauses
    // the move first.
    ReplaceMove(Engine::Tweens::Of(*this).Move(*transform, end, 12.0).SetSpeedBased());
    SwitchSound(*this, true);
}

// Bump and straight exit both pass through here, so movingZdir is the handle with which a contact
// can stop either.
void Vehicle::ReplaceMove(Engine::TweenHandle move) {
    // The previous bump or exit is paused or over; nothing resumes it.
    movingZdir.Kill();
    movingZdir = move.SetOwner(*this);
}

void Vehicle::ShakeVehicle() {
    Engine::Tweens::Of(*this)
        .ShakeRotation(*transform, 0.2, transform->Forward() * 2.0f, 10, 90.0f, true)
        .SetEase(Engine::Ease::InBounce)
        .SetOwner(*this);
}

void Vehicle::OnTriggerEnter(Engine::Collider& other) {
    if (other.CompareTag(LotBorders::kLower)) {
        canCollideWitOtherVehicle = false;
        // Only the right to give the slot back ends here; slot->isOccupied stays true until
        // DriveToExit.
        holdsSlotClaim = false;
        movingZdir.Pause();
        Engine::Log::Write("HitDown");
        MoveToSideBorder(*VehicleController::instance->leftCollider, LotBorders::kSideRunEndX);
        return;
    }

    Vehicle* otherVehicle = other.GetComponent<Vehicle>();
    // Both vehicles must still belong to the lot, so one on its route passes others without
    // bouncing.
    if (canCollideWitOtherVehicle && otherVehicle && otherVehicle->canCollideWitOtherVehicle) {
        // Only the claim of the current straight exit is given back: a slot found on an earlier
        // tap may belong to another vehicle by now.
        if (holdsSlotClaim && slot) slot->isOccupied = false;
        holdsSlotClaim = false;
        movingZdir.Pause();
        if (!isCollided) {
            // isMovingStraight is shared, so isMovingForward singles out the striking vehicle;
            // counter keeps further contacts of the same bump silent.
            if (isMovingStraight && counter == 0 && isMovingForward) {
                counter = 1;
                Engine::Log::Write("playing straight");
                SwitchSound(*this, false);
                const auto& sound = SoundController::Instance;
                sound->PlayOneShot(sound->hitSound);
                const auto& effects = EffectsManager::instance;
                const glm::vec3 near = other.ClosestPoint(transform->Position() + glm::vec3(0.0f, 0.25f, 0.0f));
                effects->PlayEffect(effects->hitEffect, near, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            }
            otherVehicle->ShakeVehicle();
            Engine::Tweens::Of(*this)
                .Move(*transform, originalPosition, 0.3)
                .SetEase(Engine::Ease::OutBack)
                .SetOwner(*this)
                .OnComplete([this] {
                    // Taps stay ignored until the vehicle is home again, so it cannot be sent off
                    // halfway through its return.
                    counter = 0;
                    isMovingStraight = false;
                    isMovingForward = false;
                });
        }
    }

    // Reached from a straight exit or from the side run after the lower border; isCollided lets
    // only the first such contact start the route.
    if (other.CompareTag(LotBorders::kSide) && !isCollided) {
        isCollided = true;
        isMovingStraight = false;
        canCollideWitOtherVehicle = false;
        holdsSlotClaim = false;
        Engine::Log::Write("COLLIDED");
        MoveToTargetFromBorder();
        VehicleController::instance->RemoveVehicle(this);
        // Stops only the forward move: the route started above runs on tweens that movingZdir does
        // not hold.
        movingZdir.Pause();
    }

    if (other.CompareTag(LotBorders::kUpper) && !isCollided) {
        isCollided = true;
        isMovingStraight = false;
        canCollideWitOtherVehicle = false;
        holdsSlotClaim = false;
        MoveToTargetFromUpBorder();
        VehicleController::instance->RemoveVehicle(this);
        movingZdir.Pause();
    }
}

void Vehicle::MoveToSideBorder(Engine::Transform& collider, float distance) {
    isMovingStraight = false;
    canCollideWitOtherVehicle = false;
    // Only x differs, so the vehicle faces exactly along the x axis: from x 3 towards x -8 it
    // looks along -x.
    const glm::vec3 towards(collider.Position().x - transform->Position().x, 0.0f, 0.0f);
    auto& tweens = Engine::Tweens::Of(*this);
    tweens.RotateQuaternion(*transform, Engine::Transform::LookRotation(towards), 0.1).SetOwner(*this);
    tweens.LocalMoveX(*transform, distance, 0.8).SetOwner(*this);
    // RemoveVehicle runs again at the side border and at the departure, so it has to accept a
    // vehicle that is already gone.
    VehicleController::instance->RemoveVehicle(this);
}

void Vehicle::MoveToTargetFromBorder() {
    const glm::vec3 road = VehicleController::instance->Road->Position();
    const glm::vec3 here = transform->Position();
    auto& tweens = Engine::Tweens::Of(*this);
    tweens.Rotate(*transform, glm::vec3(0.0f), 0.1).SetOwner(*this);
    // Only z changes: from (-6, 0, 3) with the road at z 9 the path ends at (-6, 0, 9). The slot
    // approach waits for its end.
    tweens.Path(*transform, {here, {here.x, here.y, road.z}}, 0.3, Engine::PathType::Linear)
        .SetEase(Engine::Ease::Linear)
        .SetOwner(*this)
        .OnComplete([this, road] {
            Engine::Tweens::Of(*this).LookAt(*transform, road, 0.1).SetOwner(*this);
            MoveToSlot();
            HideRemovableParts();
        });
}

void Vehicle::MoveToTargetFromUpBorder() {
    Engine::Tweens::Of(*this).LookAt(*transform, slot->transform->Position(), 0.1).SetOwner(*this);
    MoveToSlot();
    HideRemovableParts();
}

void Vehicle::HideRemovableParts() {
    for (auto& part : removableParts) part->SetActive(false);
}

void Vehicle::MoveToSlot() {
    const float y = transform->Position().y;
    const glm::vec3 enter = slot->enterPoint->Position();
    const glm::vec3 stop = slot->stopPoint->Position();
    ChangeScale(true);
    // The path keeps the current height up to the enter point and ends 0.5 above it at the stop
    // point, whatever heights the points have.
    Engine::Tweens::Of(*this)
        .Path(*transform, {{enter.x, y, enter.z}, {stop.x, y + 0.5f, stop.z}}, 0.5, Engine::PathType::CatmullRom)
        .SetOwner(*this)
        .OnWaypointChange([this](int index) {
            if (index == 1)
                Engine::Tweens::Of(*this)
                    .RotateQuaternion(*transform, slot->stopPoint->Rotation(), 0.2)
                    .SetOwner(*this);
        })
        .OnComplete([this] { Arrive(); });
}

void Vehicle::Arrive() {
    isMovingStraight = false;
    ParkingManager::instance->parkedVehicles.emplace_back(this);
    transform->SetParent(slot->transform, true);
    // The box is tap target, ray target and trigger in one, so a parked vehicle takes part in none
    // of these.
    if (auto* box = GetComponent<Engine::BoxCollider>()) box->enabled = false;
    Engine::Log::Write("Moved to slot");
    // Raised after the vehicle is listed and parented, so listeners find it parked.
    if (!PlayerManager::instance->isColormatched && !EventManager::OnNewVehArrived.Empty())
        EventManager::OnNewVehArrived.Raise();
    SwitchSound(*this, false);
}

void Vehicle::ChangeScale(bool shift) {
    // Rewritten on each call, so a stored newScale has no effect.
    newScale = glm::vec3(1.0f);
    transform->localScale = shift ? newScale : ogScale;
}

// The claim is only counted here; the seat stays free until it has a child. The caller must attach
// the passenger before the next call, or the same seat is returned and counted twice.
Engine::Transform* Vehicle::GetFreeSeat() {
    for (auto& seat : seats) {
        if (seat->ChildCount() != 0) continue;
        ++playersInSeat;
        IsVehicleFull();
        return seat.Get();
    }
    return nullptr;
}

void Vehicle::IsVehicleFull() {
    // With 4 seats the fourth claim passes. Call it once per claim: a repeat at the full count
    // would schedule a second departure.
    if (playersInSeat != SeatCount()) return;
    isFull = true;
    Engine::Tweens::Of(*this).DelayedCall(
        1.0,
        [this] {
            // Takes the vehicle off the roster before the win check runs.
            VehicleGoing();
            GameManager::instance->CheckGameWin();
        },
        this);
}

void Vehicle::VehicleGoing() {
    VehicleController::instance->RemoveVehicle(this);
    auto& tweens = Engine::Tweens::Of(*this);
    tweens.RotateQuaternion(*transform, ParkingManager::instance->exitPoint->Rotation(), 0.2).SetOwner(*this);
    const glm::vec3 enter = slot->enterPoint->Position();
    // 30 is a speed here. The slot stays occupied until this move ends, so no other vehicle is
    // sent in while this one backs out.
    tweens.Move(*transform, {enter.x, transform->Position().y, enter.z}, 30.0)
        .SetSpeedBased()
        .SetOwner(*this)
        .OnComplete([this] { DriveToExit(); });
    const auto& sound = SoundController::Instance;
    sound->PlayFullSound();
    sound->PlayOneShot(sound->moving);
}

void Vehicle::DriveToExit() {
    slot->isOccupied = false;
    canCollideWitOtherVehicle = false;
    auto& parked = ParkingManager::instance->parkedVehicles;
    if (auto it = std::find(parked.begin(), parked.end(), Engine::Ref<Vehicle>(this)); it != parked.end())
        parked.erase(it);
    // Leaves the slot's hierarchy before the drive, as the slot may now be given to another
    // vehicle.
    transform->SetParent(nullptr, true);
    Engine::Tweens::Of(*this)
        .Move(*transform, ParkingManager::instance->exitPoint->Position(), 35.0)
        .SetSpeedBased()
        .SetEase(Engine::Ease::InBack)
        .SetOwner(*this)
        .OnComplete([this] { gameObject->SetActive(false); });
}

}  // namespace Lumo::Scripts
