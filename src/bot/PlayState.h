#pragma once

#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/VehicleSet.h"

#include <cstdint>
#include <vector>

namespace Lumo::Bot {

/// One vehicle standing in a slot: its model number and its seats still free.
struct ParkedEntry {
    /// Model number of the vehicle.
    std::uint16_t vehicle = 0;
    /// Seats not yet claimed.
    std::uint16_t free = 0;
    /// Whether the two entries are equal.
    bool operator==(const ParkedEntry&) const = default;
};

/// A settled moment of a level in the abstract game: nothing moving, no boarding under way,
/// every full vehicle gone.
///
/// A tap on a vehicle that can leave sends it out; it takes the first free slot and parks last
/// in arrival order; then the head passenger boards the first parked vehicle of its colour that
/// has room, again and again, and a vehicle whose last seat is taken leaves and frees its slot.
/// A garage lets its next vehicle out as soon as nobody stands before its door. The level is
/// lost when, with passengers still waiting, every usable slot holds a vehicle nobody at the
/// head can board, and won when every passenger has boarded (so every vehicle has left full).
class PlayState {
public:
    /// Vehicles that have left the lot (parked, departed or gone).
    VehicleSet gone;
    /// Parked vehicles with free seats, in arrival order.
    std::vector<ParkedEntry> parked;
    /// Per garage, how many vehicles it has let out.
    std::vector<std::uint16_t> released;
    /// Index of the head passenger in the deal's queue.
    int head = 0;

    /// The state at level start: nothing has left; garages without obstacles have let their
    /// first vehicle out.
    static PlayState Start(const LevelModel& model);

    /// Whether vehicle `v` stands in the lot, tappable or blocked.
    bool Standing(const LevelModel& model, int v) const;
    /// The vehicles standing in the lot.
    VehicleSet StandingSet(const LevelModel& model) const;
    /// Whether a tap on `v` sends it out: it stands, nothing stops its exit and a slot is free.
    bool CanTap(const LevelModel& model, const VehicleSet& standing, int v) const;
    /// Applies a tap on `v` (which CanTap allows) and the boardings it causes; returns the number
    /// of passengers who boarded.
    int Tap(const LevelModel& model, const Deal& deal, int v);
    /// Every passenger has boarded.
    bool Won(const Deal& deal) const { return head >= static_cast<int>(deal.passengers.size()); }
    /// Passengers are waiting and every usable slot holds a vehicle that cannot take the head.
    bool Lost(const LevelModel& model, const Deal& deal) const;
    /// A hash of the whole state.
    std::uint64_t Hash() const;

private:
    void ReleaseGarages(const LevelModel& model);
};

}  // namespace Lumo::Bot
