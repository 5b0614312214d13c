#pragma once

#include "engine/scene/Ref.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Transform;
class World;
}  // namespace Engine

namespace Lumo::Scripts {
class ParkingSlots;
class Player;
class Vehicle;
class VehicleController;
}  // namespace Lumo::Scripts

namespace Lumo::Bot {

/// A broken rule of a running level.
struct Breach {
    /// The rule, as LevelInvariants names it ("one vehicle per slot", "stuck", ...).
    std::string invariant;
    /// What was found, naming the objects by their paths.
    std::string detail;
};

/// The rules that every running level keeps whatever the player taps, checked from outside after
/// a frame, for the monkey player and for tests:
///
/// - "one vehicle per slot": no slot holds or awaits two vehicles; a claimed slot has its vehicle
///   in it or on its way to it (on its straight exit, its route, parked, or backing out); every
///   vehicle on its way has a slot, and that slot is claimed.
/// - "every passenger once": every passenger figure of the level is exactly once either in the
///   queue (`playersInScene`) or in a seat (walking to it or seated), and at most once in the
///   visible queue and the reserve together; none is destroyed.
/// - "the roster never grows" and "coins never below zero".
/// - "no error lines": the level writes no line of the error level.
/// - "stuck": neither the win nor the loss panel shows, and for `StuckSeconds` of game time
///   nothing has changed: no figure or vehicle moved to another place, no vehicle was hidden or
///   shown, no slot was claimed, freed or unlocked, no seat claimed, no colour and no balance
///   changed. A vehicle in the lot counts by its home place, so a bump that bounces back changes
///   nothing. Time while an advert or the power-up offer panel covers the lot does not count.
class LevelInvariants {
public:
    /// Game seconds without a change after which a level counts as stuck.
    static constexpr double StuckSeconds = 20.0;
    /// The root of the publisher stand-in's advert layer, shown while an advert covers the screen.
    static constexpr const char* AdvertLayer = "PublisherAdverts";

    /// What a level is made of, as the checks read it.
    struct Parts {
        /// Every vehicle of the level, garage vehicles and departed ones included.
        std::vector<Engine::Ref<Scripts::Vehicle>> vehicles;
        /// Every parking slot, locked ones included.
        std::vector<Engine::Ref<Scripts::ParkingSlots>> slots;
        /// Every passenger figure, ordered by address.
        std::vector<Engine::Ref<Scripts::Player>> figures;
        /// The figures' addresses, in the same order.
        std::vector<const Scripts::Player*> figureAddresses;
        /// Every vehicle's seat points, sorted.
        std::vector<const Engine::Transform*> seats;
    };

    /// The parts of the level of `world`'s active scene.
    static Parts Gather(const Engine::World& world);
    /// "one vehicle per slot" on `parts`.
    static std::optional<Breach> CheckSlots(const Parts& parts);
    /// "every passenger once" on `parts`.
    static std::optional<Breach> CheckPassengers(const Parts& parts);

    /// Starts watching the level of `world`'s active scene, from the state it is in now.
    void Begin(Engine::World& world);
    /// Whether the level watched is still the active one.
    bool Watching() const;
    /// Checks every rule after a frame, "stuck" included; the first one broken, if any.
    std::optional<Breach> Check(Engine::World& world);
    /// Whether an advert or the power-up offer panel covers the lot.
    static bool LotCovered(Engine::World& world);

private:
    std::uint64_t Fingerprint(Engine::World& world) const;

    Engine::Ref<Scripts::VehicleController> level;
    Parts parts;
    std::size_t rosterSize = 0;
    std::size_t logMark = 0;
    std::uint64_t fingerprint = 0;
    double lastChange = 0.0;
    double lastCheck = 0.0;
};

}  // namespace Lumo::Bot
