#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "game/level/MaterialHolder.h"

#include <cstdint>
#include <memory>

namespace Lumo::Scripts {

/// The level's win and loss rules and what follows them: the loss panel, or the win sound and
/// panel, the two end-of-level advert requests and the advance of the saved level counter.
///
/// One GameManager stands in every level scene and registers in `instance` when created; on its
/// first frame it asks for 120 frames per second. The level is lost when, 3 s after the latest
/// moment at which nobody could board, every usable slot holds a parked vehicle and none of them
/// has the head passenger's colour; while `gameOver` is true every tap on a vehicle or a slot is
/// ignored. The level is won at the departure that brings `winCount` to the roster's vehicle
/// count: the counter is saved in that same step, so the progress survives the game being closed
/// before the win panel shows 2 s later. Neither state returns to play within the scene.
class GameManager : public Engine::Component {
public:
    /// The frame rate level scenes ask for.
    static constexpr int LevelFrameRate = 120;

    /// The current level's rules object.
    static Engine::Ref<GameManager> instance;

    /// Material table for vehicles (level data; the rules do not read it).
    std::shared_ptr<MaterialHolder> vehMaterialHolder;
    /// Material table for passengers (level data; the rules do not read it).
    std::shared_ptr<MaterialHolder> stickmanMaterialHolder;
    /// Departures of full vehicles counted so far.
    std::int32_t winCount = 0;
    /// The level is lost.
    bool gameOver = false;

    /// Registers this object in `instance`.
    void Awake() override;
    /// Asks for the level frame rate.
    void Start() override;

    /// True when every usable slot holds a parked vehicle; warns when exactly one is left.
    bool ChekIfSlotFull();
    /// The loss test, 3 s after it starts: with every slot full and no parked vehicle of the head
    /// passenger's colour, the level is lost.
    Engine::Routine CheckIfGameOver();
    /// Counts one departure of a full vehicle; the one that reaches the level's vehicle count wins.
    void CheckGameWin();

    /// Whether the win has been declared (later departures are no longer counted).
    bool AlreaduCalled() const { return alreaduCalled; }

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<GameManager>& f) {
        f.Add("vehMaterialHolder", &GameManager::vehMaterialHolder)
            .Add("stickmanMaterialHolder", &GameManager::stickmanMaterialHolder)
            .Add("winCount", &GameManager::winCount)
            .Add("gameOver", &GameManager::gameOver)
            .Add("alreaduCalled", &GameManager::alreaduCalled);
    }

private:
    /// True when a parked vehicle has the head passenger's colour, full or not, or when there is
    /// nothing to compare (no vehicle parked, or nobody queuing).
    bool IfSameColorVehicleParked();

    bool alreaduCalled = false;
};

}  // namespace Lumo::Scripts
