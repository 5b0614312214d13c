#pragma once

#include "bot/VehicleSet.h"
#include "engine/physics/OrientedBox.h"

#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace Lumo::Bot {

/// One vehicle of a level model, numbered by its place in the roster at level start.
struct ModelVehicle {
    /// Unique object path of the vehicle in the scene.
    std::string path;
    /// Number of seats.
    int seats = 0;
    /// The garage the vehicle waits in (index into `LevelModel::garages`), or -1 in the lot.
    int garage = -1;
    /// Its place in that garage's queue, front first.
    int queueIndex = -1;
    /// Vehicles that stop its straight exit while they stand: the first vehicle its forward ray
    /// meets and every vehicle its box touches before the border contact.
    VehicleSet blockers;
    /// Its straight exit ends in exactly one border contact, so it can reach a slot at all.
    bool canLeave = false;
};

/// One garage of a level model.
struct ModelGarage {
    /// Unique object path of the garage.
    std::string path;
    /// The vehicles inside, front first.
    std::vector<int> queue;
    /// The vehicles the level lists in front of the door.
    std::vector<int> obstacles;
};

/// What the straight exit of one vehicle meets, for the level check.
struct ExitReport {
    /// Length of the exit from the vehicle's rest place to its end point.
    float length = 0.0f;
    /// Travel at which the box first touches a border collider; negative when it touches none.
    float borderAt = -1.0f;
    /// Path and tag of that border collider.
    std::string borderPath;
    std::string borderTag;
    /// A border of another tag touched within the same frame's travel (a corner of the ring).
    std::string cornerPath;
    /// The box already overlaps this border collider at rest.
    std::string restingOnBorder;
    /// After "Down", the side run towards the left border meets no "Border" collider.
    bool sideRunMisses = false;
};

/// Two vehicles whose boxes overlap where they stand (a garage vehicle at its garage's end point).
struct RestOverlap {
    /// The two vehicles.
    int a = 0;
    int b = 0;
};

/// A garage vehicle that drives into a standing vehicle on its way out to the end point.
struct ReleaseClash {
    /// The released vehicle and the vehicle it meets.
    int released = 0;
    int struck = 0;
};

/// The abstract game of one level, read from its geometry: which vehicles stop which on their
/// way out, the garages' queues and door obstacles, and the number of usable slots.
///
/// Built from a world in which the level scene has woken (its roster has collected and dealt its
/// vehicles). Vehicles in the lot stand where they are, with their heading only, as on their
/// first frame; garage vehicles stand at their garage's end point with their own heading, where
/// they wait once released. An exit is traced from the rest place towards the end point 30 units
/// ahead (in the parent's units, as the game measures it) and stops at the first border contact;
/// the contacts with other vehicles before that (with a margin of one frame's travel, since
/// contacts are found once per frame) and the first vehicle the forward ray meets are the
/// blockers. The model never lets a vehicle graze its way out, so a plan it finds works in the
/// game, while a level that only a grazing tap would open counts as stuck.
class LevelModel {
public:
    /// Travel of one frame of the fastest straight exit, the margin around a border contact.
    static constexpr float FrameMargin = 0.25f;

    /// The roster's vehicles, in roster order.
    std::vector<ModelVehicle> vehicles;
    /// The garages, in hierarchy order.
    std::vector<ModelGarage> garages;
    /// Usable slots at level start (locked slots take an advert, which a plan does not use).
    int slotCount = 0;
    /// Per vehicle, what its exit meets.
    std::vector<ExitReport> exits;
    /// Vehicles that overlap where they stand.
    std::vector<RestOverlap> restOverlaps;
    /// Garage vehicles that meet a standing vehicle on their way to the end point.
    std::vector<ReleaseClash> releaseClashes;
    /// Vehicles without a box collider (they can neither be tapped nor leave).
    std::vector<int> withoutCollider;

    /// Reads the model from the woken level scene in `world`; on failure returns false with
    /// `error` saying what the scene lacks.
    static bool FromWorld(Engine::World& world, LevelModel& model, std::string& error);

    /// Total number of seats, which is the number of passengers.
    int SeatTotal() const;
};

}  // namespace Lumo::Bot
