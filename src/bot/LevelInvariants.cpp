#include "bot/LevelInvariants.h"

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
#include <map>

namespace Lumo::Bot {

namespace {

using Scripts::ParkingSlots;
using Scripts::Player;
using Scripts::Vehicle;

std::string PathOf(const Engine::Component& c) { return Engine::ObjectPaths::UniquePath(*c.gameObject); }

bool Shown(const Engine::Ref<Engine::GameObject>& o) { return o.Alive() && o->ActiveInHierarchy(); }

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

template <typename T>
std::vector<Engine::Ref<T>> AllOf(const Engine::World& world) {
    std::vector<Engine::Ref<T>> found;
    for (Engine::GameObject* root : world.Roots())
        for (T* c : root->GetComponentsInChildren<T>(true)) found.emplace_back(c);
    return found;
}

class Hash {
public:
    template <typename T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) state = (state ^ b) * 1099511628211ull;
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
    for (std::size_t i = 0; i < parts.figures.size(); ++i) parts.figureIndex.emplace(parts.figures[i].Raw(), i);
    for (const auto& v : parts.vehicles)
        for (const auto& seat : v->seats)
            if (seat.Alive()) parts.seats.push_back(seat.Raw());
    std::sort(parts.seats.begin(), parts.seats.end());
    return parts;
}

std::optional<Breach> LevelInvariants::CheckSlots(const Parts& parts) {
    const auto broken = [](std::string detail) { return Breach{"one vehicle per slot", std::move(detail)}; };
    std::map<const ParkingSlots*, std::vector<const Vehicle*>> holders;
    for (const auto& ref : parts.vehicles) {
        if (!ref.Alive() || !HasSlotOfItsOwn(*ref)) continue;
        const Vehicle& v = *ref;
        if (!v.Slot().Alive()) return broken(PathOf(v) + " is on its way with no slot");
        holders[v.Slot().Raw()].push_back(&v);
    }
    for (const auto& ref : parts.slots) {
        if (!ref.Alive()) continue;
        const ParkingSlots& slot = *ref;
        const auto& held = holders[&slot];
        if (held.size() > 1)
            return broken(PathOf(slot) + " is held by " + PathOf(*held[0]) + " and " + PathOf(*held[1]));
        if (slot.isOccupied && held.empty())
            return broken(PathOf(slot) + " is claimed with no vehicle in it or on its way to it");
        if (!slot.isOccupied && !held.empty())
            return broken(PathOf(*held[0]) + " is on its way to " + PathOf(slot) + ", which is not claimed");
        std::vector<std::string> parked;
        for (std::size_t i = 0; i < slot.transform->ChildCount(); ++i) {
            const Engine::Transform* child = slot.transform->GetChild(i);
            if (child->gameObject->ActiveSelf() && child->gameObject->GetComponent<Vehicle>())
                parked.push_back(Engine::ObjectPaths::UniquePath(*child->gameObject));
        }
        if (parked.size() > 1) return broken(PathOf(slot) + " holds " + parked[0] + " and " + parked[1]);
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
            const auto at = parts.figureIndex.find(p.Raw());
            if (at == parts.figureIndex.end()) return false;
            ++counts[at->second];
        }
        return true;
    };
    if (!count(passengers.playersInScene, queued) || !count(passengers.activePlayerList, lined) ||
        !count(passengers.totalPlayerList, lined))
        return broken("the queue holds a figure that is no passenger of the level");

    for (std::size_t i = 0; i < parts.figures.size(); ++i) {
        if (!parts.figures[i].Alive()) return broken("a passenger figure was destroyed");
        const Player& figure = *parts.figures[i];
        const bool inSeat = std::binary_search(parts.seats.begin(), parts.seats.end(), figure.transform->Parent());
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
        if (auto* offers = root->GetComponent<Scripts::PowerUps>()) return Shown(offers->panel);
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
    if (now != fingerprint || (ui.Alive() && (Shown(ui->winPanel) || Shown(ui->gameOverPanle)))) {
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
    std::vector<const Vehicle*> inLot;
    for (const auto& v : level->vehicles) inLot.push_back(v.Raw());
    std::sort(inLot.begin(), inLot.end());
    for (const auto& ref : parts.vehicles) {
        if (!ref.Alive()) continue;
        const Vehicle& v = *ref;
        const bool shown = v.gameObject->ActiveInHierarchy();
        const bool standing = std::binary_search(inLot.begin(), inLot.end(), &v);
        hash.Add(shown);
        hash.Add(standing);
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
