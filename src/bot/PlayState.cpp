/*
 * Runs the abstract game on plain data. Start builds the opening state, CanTap tests a move
 * against the set from StandingSet, and Tap applies it, boarding passengers until the head finds
 * no seat. Lost relies on that: after Tap, a full row means that nobody can board.
 */
#include "bot/PlayState.h"

namespace Lumo::Bot {

PlayState PlayState::Start(const LevelModel& model) {
    PlayState s;
    s.released.assign(model.garages.size(), 0);
    s.ReleaseGarages(model);
    return s;
}

void PlayState::ReleaseGarages(const LevelModel& model) {
    for (std::size_t g = 0; g < model.garages.size(); ++g) {
        const ModelGarage& garage = model.garages[g];
        if (released[g] >= garage.queue.size()) continue;
        bool clear = true;
        for (int o : garage.obstacles) clear = clear && gone.Contains(static_cast<std::size_t>(o));
        // Vehicles let out earlier must also be gone. With queue 4, 7 and one released, 7 stays
        // inside until 4 has left the lot.
        for (std::size_t q = 0; q < released[g]; ++q)
            clear = clear && gone.Contains(static_cast<std::size_t>(garage.queue[q]));
        if (clear) ++released[g];
    }
}

bool PlayState::Standing(const LevelModel& model, int v) const {
    if (gone.Contains(static_cast<std::size_t>(v))) return false;
    const ModelVehicle& mv = model.vehicles[static_cast<std::size_t>(v)];
    return mv.garage < 0 || mv.queueIndex < released[static_cast<std::size_t>(mv.garage)];
}

VehicleSet PlayState::StandingSet(const LevelModel& model) const {
    VehicleSet set;
    for (std::size_t v = 0; v < model.vehicles.size(); ++v)
        if (Standing(model, static_cast<int>(v))) set.Insert(v);
    return set;
}

bool PlayState::CanTap(const LevelModel& model, const VehicleSet& standing, int v) const {
    const ModelVehicle& mv = model.vehicles[static_cast<std::size_t>(v)];
    return standing.Contains(static_cast<std::size_t>(v)) && mv.canLeave &&
           static_cast<int>(parked.size()) < model.slotCount && !mv.blockers.Intersects(standing);
}

int PlayState::Tap(const LevelModel& model, const Deal& deal, int v) {
    // Must precede ReleaseGarages, which reads this set to see whether a door is clear.
    gone.Insert(static_cast<std::size_t>(v));
    ReleaseGarages(model);
    parked.push_back(
        {static_cast<std::uint16_t>(v), static_cast<std::uint16_t>(model.vehicles[static_cast<std::size_t>(v)].seats)});
    int boarded = 0;
    // Example: parked are a red with 1 free seat and a red with 4, and red, red, blue wait. The
    // first fills and is erased, the second drops to 3 free, blue stops the loop, and 2 is
    // returned.
    while (head < static_cast<int>(deal.passengers.size())) {
        const ColorEnum wanted = deal.passengers[static_cast<std::size_t>(head)];
        auto it = parked.begin();
        while (it != parked.end() && (deal.colours[it->vehicle] != wanted || it->free == 0)) ++it;
        if (it == parked.end()) break;
        ++head;
        ++boarded;
        // A full vehicle leaves a second later and frees its slot before the next tap counts.
        if (--it->free == 0) parked.erase(it);
    }
    return boarded;
}

bool PlayState::Lost(const LevelModel& model, const Deal& deal) const {
    return !Won(deal) && static_cast<int>(parked.size()) >= model.slotCount;
}

std::uint64_t PlayState::Hash() const {
    std::uint64_t h = gone.Hash() ^ (static_cast<std::uint64_t>(head) * 0x9E3779B97F4A7C15ull);
    // Folded in one by one, so arrival order counts. The shift keeps both 16-bit numbers apart:
    // vehicle 3 with 4 free gives 196612.
    for (const ParkedEntry& e : parked) h = (h ^ (std::uint64_t(e.vehicle) << 16 | e.free)) * 0x100000001B3ull;
    for (std::uint16_t r : released) h = (h ^ r) * 0xC2B2AE3D27D4EB4Full;
    return h;
}

}  // namespace Lumo::Bot
