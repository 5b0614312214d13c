#pragma once

#include "engine/random/SystemRandom.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/passengers/Player.h"

#include <glm/glm.hpp>
#include <vector>

namespace Lumo::Scripts {

class Vehicle;

/// The level's passenger manager: it creates one passenger per vehicle seat, lays out the queue
/// of 24 places, walks the first 24 passengers in, keeps the rest hidden in a reserve, and runs
/// the boarding loop.
///
/// Registers in `instance` when created. The queue path has two straight legs: the front leg from
/// the pick point (place 0, the head) to the corner (place 13), along which only x changes, and
/// the back leg from the corner to the spawn point (place 23). Whenever a vehicle parks while no
/// boarding runs, the head passenger boards the first parked vehicle of its colour that still has
/// room; 0.1 s later the queue moves up one place and the head is tested again, so a chain boards
/// one passenger each 0.1 s while `isColormatched` stays true. A test that finds no match ends the
/// chain and restarts the loss check, which therefore always runs 3 s after the latest moment at
/// which nobody could board. Every routine of the manager and of its figures runs on the
/// manager's own object. After the walk-in, `playersInScene` is the visible queue followed by
/// the reserve, except during the 0.1 s of a boarding, when the boarding figure has already left
/// it but still heads the visible queue.
class PlayerManager : public Engine::Component {
public:
    /// Number of places of the visible queue.
    static constexpr int QueuePlaces = 24;

    /// The scene's passenger manager.
    static Engine::Ref<PlayerManager> instance;

    /// The vehicles handed over by the roster, in its order; one passenger per seat is made for them.
    std::vector<Engine::Ref<Vehicle>> vehiclesToFill;
    /// Every passenger that has not started boarding, in queue order.
    std::vector<Engine::Ref<Player>> playersInScene;
    /// The reserve: passengers waiting hidden behind the visible queue, the next to enter first.
    std::vector<Engine::Ref<Player>> totalPlayerList;
    /// The visible queue: entry i walks to or stands on place i; entry 0 is the head.
    std::vector<Engine::Ref<Player>> activePlayerList;
    /// The passenger template, cloned once per seat.
    Engine::Ref<Engine::GameObject> PlayerTemplate;
    /// Where new passengers appear, the tail of the queue; parent of every figure until it boards.
    Engine::Ref<Engine::Transform> spawnPoint;
    /// The head of the queue; its rotation is the facing of the front leg.
    Engine::Ref<Engine::Transform> pickPoint;
    /// The corner of the queue path.
    glm::vec3 midPoint{0.0f};
    /// The manager's own generator; only ShufflePlayerList draws from it.
    Engine::SystemRandom r;
    /// Whether the walk-in first reorders the passengers by colour.
    bool canShuffle = true;
    /// How far the walk-in's reordering may move a passenger (0: not at all, 1: anywhere after it).
    float shuffleIntensity = 0.5f;
    /// The 12 places strictly between the pick point and the corner, from the pick point on.
    std::vector<glm::vec3> pointsBetweenMidAndPick;
    /// The 9 places strictly between the corner and the spawn point, from the corner on.
    std::vector<glm::vec3> pointsBetweenMidAndSpawn;
    /// The 24 places of the queue, head first.
    std::vector<glm::vec3> allPoints;
    /// True while a boarding chain runs; arriving vehicles raise no event meanwhile.
    bool isColormatched = false;

    /// Registers this object in `instance` and computes the 24 places.
    void Awake() override;
    /// Listens for parked vehicles and re-sorted passengers.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;

    /// Creates, vehicle by vehicle in array order, one passenger per seat in the vehicle's colour
    /// under the spawn point, then starts the walk-in.
    void InstantiatePlayers(std::vector<Engine::Ref<Vehicle>> vehicles);
    /// Computes the corner and the 24 places from the pick and spawn points.
    void GeneratePoints();
    /// The walk-in: one frame later, reorders by colour (with `canShuffle`), hides everyone, and
    /// walks the first 24 to their places, each 0.15 s after the one ahead; the rest stay hidden.
    Engine::Routine PlayerMovement();
    /// The boarding check: the head boards the first parked vehicle of its colour that is not
    /// full; without one the chain ends and the loss check restarts.
    void AnyCarColorMatched();
    /// Advances the queue after a boarding: the head leaves, the next reserve passenger enters,
    /// everyone moves up one place, and the head is tested again.
    void RepositionPlayers();
    /// Moves the passengers from entry `posCount` on to the first places, bringing in one passenger
    /// from the reserve; the entries before `posCount` stay in the list.
    void UpdatePlayerPos(int posCount);
    /// Reorders `playersInScene` three colours at a time and logs its length.
    void ShufflePlayerList();

    /// The loss check started by the last unmatched boarding check (empty before the first).
    const Engine::RoutineHandle& PendingLossCheck() const { return _rout; }

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<PlayerManager>& f) {
        f.Add("playersInScene", &PlayerManager::playersInScene)
            .Add("totalPlayerList", &PlayerManager::totalPlayerList)
            .Add("activePlayerList", &PlayerManager::activePlayerList)
            .Add("PlayerTemplate", &PlayerManager::PlayerTemplate)
            .Add("spawnPoint", &PlayerManager::spawnPoint)
            .Add("pickPoint", &PlayerManager::pickPoint)
            .Add("midPoint", &PlayerManager::midPoint)
            .Add("canShuffle", &PlayerManager::canShuffle)
            .Add("shuffleIntensity", &PlayerManager::shuffleIntensity)
            .Add("pointsBetweenMidAndPick", &PlayerManager::pointsBetweenMidAndPick)
            .Add("pointsBetweenMidAndSpawn", &PlayerManager::pointsBetweenMidAndSpawn)
            .Add("allPoints", &PlayerManager::allPoints)
            .Add("isColormatched", &PlayerManager::isColormatched);
    }

private:
    using Players = std::vector<Engine::Ref<Player>>;

    static std::vector<glm::vec3> GeneratePointsBetween(glm::vec3 start, glm::vec3 end, int numberOfPoints);
    static Players ShufflePlayerListBasedOnColor(const Players& list, float intensity);
    static Players& ShuffleWithIntensity(Players& list, float intensity);

    Engine::RoutineHandle _rout;
};

}  // namespace Lumo::Scripts
