#include "bot/LevelInvariants.h"

#include "bot/OnScreen.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/economy/PowerUps.h"
#include "game/flow/PlayerPrefsManager.h"
#include "game/flow/UIManager.h"
#include "game/level/VehicleController.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Lumo::Bot {

namespace {

using Scripts::ParkingSlots;
using Scripts::Player;
using Scripts::Vehicle;

std::string PathOf(const Engine::Component& c) { return Engine::ObjectPaths::UniquePath(*c.gameObject); }

bool IsParked(const Vehicle& v) {
    const auto& parked = Scripts::ParkingManager::instance->parkedVehicles;
    return std::any_of(parked.begin(), parked.end(), [&v](const auto& p) { return p.Raw() == &v; });
}

// Whether `v` has a slot of its own now: from the straight exit that claimed it until it has
// backed out of it again.
bool HasSlotOfItsOwn(const Vehicle& v) {
    if (!v.gameObject->ActiveInHierarchy() || !v.IsOnItsWay()) return false;
    // Full and out of the parking row: on the drive to the exit, the slot given back.
    return !v.isFull || IsParked(v);
}

// The place of `p` in the sorted `sorted`, or -1. Written out rather than with std::lower_bound:
// this runs for every figure after every frame, and the plain loop stays quick in a debug build.
template <typename T>
std::ptrdiff_t PlaceOf(const std::vector<const T*>& sorted, const T* p) {
    const T* const* data = sorted.data();
    std::size_t low = 0;
    std::size_t high = sorted.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (data[middle] < p)
            low = middle + 1;
        else
            high = middle;
    }
    return low < sorted.size() && data[low] == p ? static_cast<std::ptrdiff_t>(low) : -1;
}

template <typename T>
std::vector<Engine::Ref<T>> AllOf(const Engine::World& world) {
    std::vector<Engine::Ref<T>> found;
    for (Engine::GameObject* root : world.Roots())
        for (T* c : root->GetComponentsInChildren<T>(true)) found.emplace_back(c);
    return found;
}

class Hash {
public:
    // Eight bytes at a time: the fingerprint is taken after every frame.
    template <typename T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t at = 0; at < sizeof(T); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, std::min(sizeof(std::uint64_t), sizeof(T) - at));
            state = (state ^ word) * 1099511628211ull;
            state ^= state >> 29;
        }
    }
    std::uint64_t Value() const { return state; }

private:
    std::uint64_t state = 14695981039346656037ull;
};

}  // namespace

LevelInvariants::Parts LevelInvariants::Gather(const Engine::World& world) {
    Parts parts;
    parts.vehicles = AllOf<Vehicle>(world);
    parts.slots = AllOf<ParkingSlots>(world);
    for (const auto& figure : AllOf<Player>(world))
        // The passenger template's own copy, if it sits in the scene, is no passenger.
        if (figure->gameObject != Scripts::PlayerManager::instance->PlayerTemplate.Raw())
            parts.figures.push_back(figure);
    // Sorted by address, so that a figure is found by a binary search (this runs after every frame).
    std::sort(parts.figures.begin(), parts.figures.end(),
              [](const auto& a, const auto& b) { return a.Raw() < b.Raw(); });
    for (const auto& figure : parts.figures) parts.figureAddresses.push_back(figure.Raw());
    for (const auto& v : parts.vehicles)
        for (const auto& seat : v->seats)
            if (seat.Alive()) parts.seats.push_back(seat.Raw());
    std::sort(parts.seats.begin(), parts.seats.end());
    return parts;
}

std::optional<Breach> LevelInvariants::CheckSlots(const Parts& parts) {
    const auto broken = [](std::string detail) { return Breach{"one vehicle per slot", std::move(detail)}; };
    // Few vehicles have a slot at a time, so plain lists beat a map here.
    std::vector<std::pair<const ParkingSlots*, const Vehicle*>> holders;
    for (const auto& ref : parts.vehicles) {
        if (!ref.Alive() || !HasSlotOfItsOwn(*ref)) continue;
        const Vehicle& v = *ref;
        if (!v.Slot().Alive()) return broken(PathOf(v) + " is on its way with no slot");
        holders.emplace_back(v.Slot().Raw(), &v);
    }
    for (const auto& ref : parts.slots) {
        if (!ref.Alive()) continue;
        const ParkingSlots& slot = *ref;
        const Vehicle* held[2] = {nullptr, nullptr};
        std::size_t heldCount = 0;
        for (const auto& [to, v] : holders)
            if (to == &slot && heldCount++ < 2) held[heldCount - 1] = v;
        if (heldCount > 1) return broken(PathOf(slot) + " is held by " + PathOf(*held[0]) + " and " + PathOf(*held[1]));
        if (slot.isOccupied && heldCount == 0)
            return broken(PathOf(slot) + " is claimed with no vehicle in it or on its way to it");
        if (!slot.isOccupied && heldCount != 0)
            return broken(PathOf(*held[0]) + " is on its way to " + PathOf(slot) + ", which is not claimed");
        const Engine::GameObject* parked[2] = {nullptr, nullptr};
        std::size_t parkedCount = 0;
        for (std::size_t i = 0; i < slot.transform->ChildCount(); ++i) {
            const Engine::GameObject* child = slot.transform->GetChild(i)->gameObject;
            if (child->ActiveSelf() && child->GetComponent<Vehicle>() && parkedCount++ < 2)
                parked[parkedCount - 1] = child;
        }
        if (parkedCount > 1)
            return broken(PathOf(slot) + " holds " + Engine::ObjectPaths::UniquePath(*parked[0]) + " and " +
                          Engine::ObjectPaths::UniquePath(*parked[1]));
    }
    return std::nullopt;
}

std::optional<Breach> LevelInvariants::CheckPassengers(const Parts& parts) {
    const auto broken = [](std::string detail) { return Breach{"every passenger once", std::move(detail)}; };
    const auto& passengers = *Scripts::PlayerManager::instance;
    // How often each figure stands in the queue, and in the visible queue and the reserve.
    std::vector<int> queued(parts.figures.size(), 0);
    std::vector<int> lined(parts.figures.size(), 0);
    const auto count = [&parts](const std::vector<Engine::Ref<Player>>& list, std::vector<int>& counts) {
        for (const auto& p : list) {
            const std::ptrdiff_t at = PlaceOf(parts.figureAddresses, p.Raw());
            if (at < 0) return false;
            ++counts[static_cast<std::size_t>(at)];
        }
        return true;
    };
    if (!count(passengers.playersInScene, queued) || !count(passengers.activePlayerList, lined) ||
        !count(passengers.totalPlayerList, lined))
        return broken("the queue holds a figure that is no passenger of the level");

    for (std::size_t i = 0; i < parts.figures.size(); ++i) {
        if (!parts.figures[i].Alive()) return broken("a passenger figure was destroyed");
        const Player& figure = *parts.figures[i];
        const bool inSeat = PlaceOf(parts.seats, figure.transform->Parent()) >= 0;
        if (queued[i] + (inSeat ? 1 : 0) != 1) {
            if (queued[i] > 1)
                return broken(PathOf(figure) + " is in the queue " + std::to_string(queued[i]) + " times");
            if (queued[i] == 1) return broken(PathOf(figure) + " is in the queue and in a seat");
            return broken(PathOf(figure) + " is neither in the queue nor in a seat");
        }
        if (lined[i] > 1)
            return broken(PathOf(figure) + " stands in the visible queue and the reserve " + std::to_string(lined[i]) +
                          " times");
    }
    return std::nullopt;
}

void LevelInvariants::Begin(Engine::World& world) {
    level = Scripts::VehicleController::instance;
    parts = Gather(world);
    rosterSize = level.Alive() ? level->vehicles.size() : 0;
    logMark = Engine::Log::Count();
    fingerprint = Fingerprint(world);
    lastChange = world.Time();
    lastCheck = world.Time();
}

bool LevelInvariants::LotCovered(Engine::World& world) {
    if (world.Find(AdvertLayer)) return true;
    for (Engine::GameObject* root : world.Roots())
        if (auto* offers = root->GetComponent<Scripts::PowerUps>()) return OnScreen::Shown(offers->panel);
    return false;
}

bool LevelInvariants::Watching() const {
    return level.Alive() && level.Raw() == Scripts::VehicleController::instance.Raw();
}

std::optional<Breach> LevelInvariants::Check(Engine::World& world) {
    if (auto slots = CheckSlots(parts)) return slots;
    if (auto figures = CheckPassengers(parts)) return figures;

    const std::size_t roster = level->vehicles.size();
    if (roster > rosterSize)
        return Breach{"the roster never grows",
                      "it went from " + std::to_string(rosterSize) + " to " + std::to_string(roster) + " vehicles"};
    rosterSize = roster;
    const int coins = world.Prefs().GetInt(Scripts::PlayerPrefsManager::TotalCoins, 0);
    if (coins < 0) return Breach{"coins never below zero", "the balance is " + std::to_string(coins)};

    // A test that clears the log starts the count again.
    if (Engine::Log::Count() < logMark) logMark = 0;
    const auto& kept = Engine::Log::Entries();
    const std::size_t firstKept = Engine::Log::Count() - kept.size();
    for (std::size_t i = std::max(logMark, firstKept) - firstKept; i < kept.size(); ++i)
        if (kept[i].level == Engine::LogLevel::Error) return Breach{"no error lines", kept[i].text};
    logMark = Engine::Log::Count();

    const auto& ui = Scripts::UIManager::instance;
    const std::uint64_t now = Fingerprint(world);
    const double since = world.Time() - lastCheck;
    lastCheck = world.Time();
    if (now != fingerprint || (ui.Alive() && (OnScreen::Shown(ui->winPanel) || OnScreen::Shown(ui->gameOverPanle)))) {
        fingerprint = now;
        lastChange = world.Time();
    } else if (LotCovered(world)) {
        // Nobody can tap the lot meanwhile; that time is no sign of a stuck level.
        lastChange += since;
    } else if (world.Time() - lastChange >= StuckSeconds) {
        return Breach{"stuck", "nothing has changed for " + std::to_string(static_cast<int>(StuckSeconds)) +
                                   " s, with neither the win nor the loss panel shown"};
    }
    return std::nullopt;
}

std::uint64_t LevelInvariants::Fingerprint(Engine::World& world) const {
    Hash hash;
    hash.Add(level->vehicles.size());
    for (const auto& ref : parts.vehicles) {
        if (!ref.Alive()) continue;
        const Vehicle& v = *ref;
        // A vehicle in the lot that is not on its way stands at home, or bumps and bounces back to it.
        const bool standing = !v.IsOnItsWay();
        hash.Add(v.gameObject->ActiveInHierarchy());
        hash.Add(v.HoldsSlotClaim());
        hash.Add(v.IsOnItsWay());
        hash.Add(v.Slot().Raw());
        hash.Add(v.vehicleColor);
        hash.Add(v.playersInSeat);
        // Local places with their parents say the same as world ones, at a fraction of the cost.
        hash.Add(v.transform->Parent());
        hash.Add(standing ? v.originalPosition : v.transform->localPosition);
    }
    for (const auto& ref : parts.slots)
        if (ref.Alive()) hash.Add(ref->isOccupied);
    hash.Add(Scripts::ParkingManager::instance->slots.size());
    for (const auto& ref : parts.figures) {
        if (!ref.Alive()) continue;
        hash.Add(ref->color);
        hash.Add(ref->transform->Parent());
        hash.Add(ref->transform->localPosition);
    }
    hash.Add(world.Prefs().GetInt(Scripts::PlayerPrefsManager::TotalCoins, 0));
    return hash.Value();
}

}  // namespace Lumo::Bot
