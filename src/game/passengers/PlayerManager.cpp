/*
 * Runs the passenger queue as lists over one fixed path of places. Awake computes the path,
 * InstantiatePlayers fills `playersInScene`, and PlayerMovement splits it into the visible
 * `activePlayerList` and the hidden `totalPlayerList`. From then on AnyCarColorMatched and
 * RepositionPlayers form a loop through Player::MoveToTruck: a match starts a boarding, the
 * boarding moves the queue up, and the move tests the new head, until no parked vehicle matches.
 * ShufflePlayerList stands apart and reorders `playersInScene` only.
 */
#include "game/passengers/PlayerManager.h"

#include "engine/log/Log.h"
#include "engine/random/GlobalRandom.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/level/EventManager.h"
#include "game/level/KeyShuffle.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Lumo::Scripts {

Engine::Ref<PlayerManager> PlayerManager::instance;

namespace {

using Players = std::vector<Engine::Ref<Player>>;

// The figures of `list` by colour, each group in list order, groups in order of first appearance.
std::vector<Players> ColourGroups(const Players& list) {
    // `colours[i]` is the colour of `groups[i]`, so both grow together. Red, blue, red gives {1st,
    // 3rd} and {2nd}. Entries are dereferenced, so the list must hold no null.
    std::vector<ColorEnum> colours;
    std::vector<Players> groups;
    for (const auto& figure : list) {
        const auto at = std::find(colours.begin(), colours.end(), figure->color);
        if (at == colours.end()) {
            colours.push_back(figure->color);
            groups.push_back({figure});
        } else {
            groups[static_cast<std::size_t>(at - colours.begin())].push_back(figure);
        }
    }
    return groups;
}

void Append(Players& to, const Players& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

void PlayerManager::Awake() {
    instance = this;
    GeneratePoints();
}

void PlayerManager::OnEnable() { EventManager::OnNewVehArrived.Add(this, &PlayerManager::AnyCarColorMatched); }

void PlayerManager::OnDisable() { EventManager::OnNewVehArrived.Remove(this, &PlayerManager::AnyCarColorMatched); }

void PlayerManager::GeneratePoints() {
    if (!spawnPoint || !pickPoint) {
        Engine::Log::Error(Describe() + ": spawnPoint and pickPoint must both be set; the queue has no places");
        return;
    }
    const glm::vec3 pick = pickPoint->Position();
    const glm::vec3 spawn = spawnPoint->Position();
    midPoint = glm::vec3(spawn.x, pick.y, pick.z);
    pointsBetweenMidAndPick = GeneratePointsBetween(pick, midPoint, 12);
    pointsBetweenMidAndSpawn = GeneratePointsBetween(midPoint, spawn, 9);
    // The pick point, 12 places, the corner, 9 places and the spawn point make 24, matching
    // QueuePlaces. The corner lands at index 13, which PlayerMovement relies on to choose a route,
    // so changing 12 or 9 means changing those numbers too.
    std::vector<glm::vec3> points;
    points.push_back(pick);
    points.insert(points.end(), pointsBetweenMidAndPick.begin(), pointsBetweenMidAndPick.end());
    points.push_back(midPoint);
    points.insert(points.end(), pointsBetweenMidAndSpawn.begin(), pointsBetweenMidAndSpawn.end());
    points.push_back(spawn);
    allPoints = std::move(points);
}

std::vector<glm::vec3> PlayerManager::GeneratePointsBetween(glm::vec3 start, glm::vec3 end, int numberOfPoints) {
    std::vector<glm::vec3> points;
    for (int i = 1; i <= numberOfPoints; ++i) {
        // Dividing by the count plus one leaves out both ends: 9 points lie at t = 0.1 to 0.9, 12
        // points at 1/13 to 12/13. GeneratePoints adds the ends itself, so none is doubled.
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(numberOfPoints + 1), 0.0f, 1.0f);
        points.push_back(start + (end - start) * t);
    }
    return points;
}

void PlayerManager::InstantiatePlayers(std::vector<Engine::Ref<Vehicle>> vehicles) {
    vehiclesToFill = std::move(vehicles);
    if (!PlayerTemplate || !spawnPoint || !PlayerTemplate->GetComponent<Player>()) {
        Engine::Log::Error(Describe() +
                           ": PlayerTemplate (with a Player) and spawnPoint must be set; no passengers are made");
    } else {
        // Each colour gets as many passengers as it has seats: vehicles of 4 and 6 seats append 10
        // figures, the first 4 in the first vehicle's colour.
        for (const auto& vehicle : vehiclesToFill) {
            for (int seat = 0; seat < vehicle->SeatCount(); ++seat) {
                Engine::GameObject* clone = GetWorld().Instantiate(*PlayerTemplate, spawnPoint.Get());
                auto* figure = clone->GetComponent<Player>();
                figure->ChangeColor(vehicle->vehicleColor);
                playersInScene.emplace_back(figure);
            }
        }
    }
    Engine::StartCoroutine(*this, PlayerMovement());
}

Engine::Routine PlayerManager::PlayerMovement() {
    co_await Engine::WaitForSeconds(0.0);
    if (canShuffle) playersInScene = ShufflePlayerListBasedOnColor(playersInScene, shuffleIntensity);
    totalPlayerList = playersInScene;
    for (const auto& figure : totalPlayerList)
        if (figure) figure->gameObject->SetActive(false);
    // A queue without places (no spawn or pick point) takes nobody in: the passengers wait unseen.
    const std::size_t places = std::min(static_cast<std::size_t>(QueuePlaces), allPoints.size());
    // Each pass moves the reserve's front to the queue's end: 30 passengers give 24 visible and 6
    // in reserve. A null entry at the front stays there and stops the filling.
    for (std::size_t place = 0; place < places; ++place) {
        if (!totalPlayerList.empty() && totalPlayerList.front()) {
            activePlayerList.push_back(totalPlayerList.front());
            totalPlayerList.erase(totalPlayerList.begin());
        }
    }
    for (std::size_t i = 0; i < activePlayerList.size(); ++i) {
        Player& figure = *activePlayerList[i];
        figure.gameObject->SetActive(true);
        figure.SetFlag(Player::Walk, true);
        // Place 1 starts after 0.15 s and place 23 after 3.45 s; the walk flag is already on
        // during this wait.
        const float delay = 0.15f * static_cast<float>(i);
        // Places 0 to 13 lie on the front leg and its corner, which the figures reach round the corner.
        if (i <= 13)
            Engine::StartCoroutine(*this, figure.MoveToSlot1(midPoint, pickPoint, allPoints.at(i), delay));
        else
            Engine::StartCoroutine(*this, figure.MoveToSlot2(allPoints.at(i), delay));
    }
}

void PlayerManager::AnyCarColorMatched() {
    const auto& parked = ParkingManager::instance->parkedVehicles;
    if (parked.empty()) return;
    for (const auto& vehicle : parked) {
        if (!activePlayerList.empty() && activePlayerList.front()->color == vehicle->vehicleColor && !vehicle->isFull) {
            // The flag goes up before the routine starts, since MoveToTruck lowers it again when
            // the vehicle has no free seat; setting it afterwards could undo that.
            isColormatched = true;
            Engine::StartCoroutine(*this, activePlayerList.front()->MoveToTruck(vehicle));
            return;
        }
    }
    // An empty queue in front of parked vehicles also ends up here. Stopping the earlier check
    // first leaves a single one pending.
    isColormatched = false;
    if (_rout.IsSet()) Engine::StopCoroutine(*this, _rout);
    _rout = Engine::StartCoroutine(*this, GameManager::instance->CheckIfGameOver());
}

void PlayerManager::RepositionPlayers() {
    if (!activePlayerList.empty()) activePlayerList.erase(activePlayerList.begin());
    if (!totalPlayerList.empty()) {
        Engine::Ref<Player> next = totalPlayerList.front();
        activePlayerList.push_back(next);
        next->gameObject->SetActive(true);
        totalPlayerList.erase(totalPlayerList.begin());
    }
    auto& tweens = Engine::Tweens::Of(*this);
    for (std::size_t i = 0; i < activePlayerList.size(); ++i) {
        Player* figure = activePlayerList[i].Get();
        figure->SetFlag(Player::Walk, true);
        const glm::vec3 from = figure->transform->Position();
        // at() throws past the last place, so the list must not be longer than `allPoints`. One
        // figure in for one out keeps a full queue at 24.
        const glm::vec3 target = allPoints.at(i);
        tweens.Move(*figure->transform, target, 0.1).SetOwner(*figure).OnComplete([figure] {
            figure->SetFlag(Player::Walk, false);
        });
        const glm::vec3 step = target - from;
        // A figure already on its place has a step of almost no length, and normalising a zero
        // vector would yield NaN.
        const glm::vec3 direction = glm::length(step) < 0.00001f ? glm::vec3(0.0f) : glm::normalize(step);
        tweens.Rotate(*figure->transform, Engine::Transform::ToEuler(Engine::Transform::LookRotation(direction)), 0.2)
            .SetOwner(*figure);
    }
    AnyCarColorMatched();
}

void PlayerManager::UpdatePlayerPos(int posCount) {
    if (posCount < 0) {
        Engine::Log::Error(Describe() + ": UpdatePlayerPos needs a position of 0 or more, got " +
                           std::to_string(posCount));
        return;
    }
    if (activePlayerList.empty()) return;
    if (!totalPlayerList.empty()) {
        Engine::Ref<Player> next = totalPlayerList.front();
        activePlayerList.push_back(next);
        totalPlayerList.erase(totalPlayerList.begin());
        next->gameObject->SetActive(true);
    }
    const auto first = static_cast<std::size_t>(posCount);
    if (activePlayerList.size() > first + allPoints.size())
        Engine::Log::Warning(Describe() + ": more passengers than places from entry " + std::to_string(posCount) +
                             "; those past the last place stay where they are");
    auto& tweens = Engine::Tweens::Of(*this);
    // Entry `posCount` goes to place 0: with 2, entries 2 and 3 take places 0 and 1.
    for (std::size_t index = 0; first + index < activePlayerList.size() && index < allPoints.size(); ++index) {
        Player& figure = *activePlayerList[first + index];
        tweens.Move(*figure.transform, allPoints[index], 0.1).SetOwner(figure);
        if (index <= 14) figure.transform->SetRotation(pickPoint->Rotation());
    }
}

Players& PlayerManager::ShuffleWithIntensity(Players& list, float intensity) {
    const std::size_t n = list.size();
    if (n < 2) return list;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float u = Engine::GlobalRandom::Value();
        // The swap partner lies at most this far ahead. With n = 10, i = 2, intensity 0.5 and u =
        // 0.9, 0.45 × 8 = 3.6 gives 3, so entry 2 swaps with entry 5. If u times intensity reaches
        // 1, the result is one past `last`, hence the clamp below.
        const float reach = std::floor((u * intensity) * static_cast<float>(n - i));
        const std::size_t last = n - 1 - i;
        // A negative (or unusable) intensity moves nothing instead of reaching before the list.
        std::size_t k = 0;
        if (reach >= static_cast<float>(last))
            k = last;
        else if (reach > 0.0f)
            k = static_cast<std::size_t>(reach);
        std::swap(list[i], list[i + k]);
    }
    return list;
}

Players PlayerManager::ShufflePlayerListBasedOnColor(const Players& list, float intensity) {
    const std::vector<Players> groups = ColourGroups(list);
    Players front;
    Players back;
    // Only the first four colours to appear are mixed with one another; later colours are mixed
    // among themselves and follow behind. Because of the grouping, intensity 0 leaves solid blocks
    // of one colour, not the incoming order.
    for (std::size_t g = 0; g < groups.size(); ++g) Append(g < 4 ? front : back, groups[g]);
    ShuffleWithIntensity(front, intensity);
    ShuffleWithIntensity(back, intensity);
    Append(front, back);
    return front;
}

void PlayerManager::ShufflePlayerList() {
    std::vector<Players> groups = ColourGroups(playersInScene);
    KeyShuffle::Shuffle(groups, r);
    const std::size_t total = playersInScene.size();
    playersInScene.clear();
    // A quarter of the passengers, rounded up, split over three colours: 40 gives 10 and then 3
    // each, so a pass places up to 9 before borrowing. With 8 the share is 0, so passes place only
    // borrowed figures and the tail takes the rest.
    const std::size_t share = static_cast<std::size_t>(std::ceil(static_cast<double>(total) * 0.25)) / 3;

    for (int pass = 0; pass < 4 && groups.size() >= 3; ++pass) {
        std::vector<Players> rest(groups.begin() + 3, groups.end());
        std::vector<Players> unplaced;
        Players chunk;
        for (std::size_t g = 0; g < 3; ++g) {
            Players& members = groups[g];
            KeyShuffle::Shuffle(members, r);
            const std::size_t drawn = std::min(share, members.size());
            chunk.insert(chunk.end(), members.begin(), members.begin() + static_cast<std::ptrdiff_t>(drawn));
            // Those beyond the share keep their group, for a later pass or the tail.
            if (drawn < members.size())
                unplaced.emplace_back(members.begin() + static_cast<std::ptrdiff_t>(drawn), members.end());
        }
        KeyShuffle::Shuffle(chunk, r);

        // `unplaced` joins `rest` only later, so the lender is none of this pass's three groups
        // and brings a fourth colour into the chunk.
        if (!rest.empty() && r.Next(100) <= 24) {
            Players& lender = rest.front();
            const int lent = std::min(r.Next(1, 3), static_cast<int>(lender.size()));
            for (int i = 0; i < lent; ++i) {
                // Never at the head of a chunk that has one; an empty chunk can only take it there.
                const int at = chunk.empty() ? 0 : r.Next(1, static_cast<int>(chunk.size()));
                chunk.insert(chunk.begin() + at, lender[static_cast<std::size_t>(i)]);
            }
            // The lent figures were copied into the chunk, so they must leave the lender or they
            // would appear twice.
            lender.erase(lender.begin(), lender.begin() + lent);
            if (lender.empty()) rest.erase(rest.begin());
        }

        Append(playersInScene, chunk);
        // Leftovers go to the back, so the colours take turns: A, B, C, D, E becomes D, E, A, B,
        // C, and the next pass draws from D, E and A.
        for (auto& group : unplaced) rest.push_back(std::move(group));
        groups = std::move(rest);
    }

    // Groups left after four passes, or once fewer than three remain, are appended one after
    // another, so the list can end in single-colour runs.
    for (auto& group : groups) {
        KeyShuffle::Shuffle(group, r);
        Append(playersInScene, group);
    }
    Engine::Log::Write("Shuffled playersInScene Count: " + std::to_string(playersInScene.size()));
}

}  // namespace Lumo::Scripts
