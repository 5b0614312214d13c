#pragma once

#include "bot/LevelModel.h"
#include "bot/Monkey.h"
#include "bot/PointerHand.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
class Component;
class World;
}  // namespace Engine

namespace Lumo::Scripts {
class Vehicle;
class VehicleController;
}  // namespace Lumo::Scripts

namespace Lumo::Bot {

/// A player that plays whatever scene is active, for demos and soak runs: it wins levels with the
/// solver's plan, goes on through the win panel, the map and its gift box, and starts over after
/// a loss. It acts only through the pointer, as a finger would: taps at the screen point of a
/// vehicle's collider and presses at the centre of a button, queued on PointerInput.
///
/// Every world has one, switched off; `bot on` (or `lumopark-sim --bot`) switches it on. In a
/// level it waits until the level has settled, then taps the next vehicle of its plan. The plan
/// is found when the level starts (and again whenever the running level stops matching it) by
/// the solver on the level's model, within a fixed number of search steps; without a winning
/// plan it taps the vehicle the search would try first, and when every tap loses it plays one
/// anyway; the loss panel's restart follows, or its skip after three lost attempts at one level.
/// When nothing can be tapped at all it presses the level screen's restart button. Adverts shown
/// by the publisher stand-in are closed with their own button.
///
/// Its random mode (`bot monkey`, `lumopark-sim --bot monkey`) hands the levels to a Monkey
/// instead, which taps at random and checks the level's invariants after every frame; the first
/// rule broken is written as one error line and switches the player off.
class BotPlayer : public Engine::FrameSystem {
public:
    /// Search steps the solver may take for one plan.
    static constexpr std::uint64_t PlanSteps = 200000;
    /// Game seconds to wait after each tap or press before looking again.
    static constexpr double TapPause = 0.2;
    /// Game seconds to wait in a new scene before pressing anything (its opening animations).
    static constexpr double SceneSettle = 1.5;
    /// Lost attempts at one level after which the bot skips it (some deals, or levels, cannot be
    /// won without the locked slots or the power-ups, which it does not use).
    static constexpr int AttemptsBeforeSkip = 3;

    /// Creates the player, switched off, for `world`.
    explicit BotPlayer(Engine::World& world);

    /// Looks at the scene and acts when it is time.
    void Process(double dt) override;
    /// Forever while switched off; 0 while on (it looks at the scene every frame).
    double QuietFor() const override { return enabled ? 0.0 : kForever; }

    /// Switches the player on, playing to win, or off.
    void SetEnabled(bool on);
    /// Switches the player on in its random mode, the monkey drawing from `seed`.
    void StartMonkey(std::uint64_t seed);
    /// Whether the player is on.
    bool Enabled() const { return enabled; }
    /// What it has done so far: "enabled", "taps", "presses", "levelsWon", "losses", "plan" (taps
    /// left in the current plan), "mode" ("plan", "greedy", "monkey" or "idle") and "broken" (the
    /// monkey's error line, or null).
    nlohmann::json Status() const;

private:
    void PlayLevel();
    void PlayOtherScene();
    void PlayMonkey(double dt);
    bool CloseAdvert();
    void StartLevel();
    void GiveUp(const Engine::Component& screen);

    Engine::World& world;
    PointerHand hand{world};
    Monkey monkey{world, hand};
    bool enabled = false;
    bool monkeyMode = false;
    std::string broken;
    double wait = 0.0;

    Engine::Ref<Scripts::VehicleController> level;
    std::vector<Engine::Ref<Scripts::Vehicle>> roster;
    LevelModel model;
    bool hasModel = false;
    bool searched = false;
    std::vector<int> plan;
    std::size_t next = 0;
    std::string mode = "idle";
    bool countedWin = false;
    bool countedLoss = false;
    int lastTapped = -1;
    int idleTaps = 0;
    Engine::Ref<Engine::Component> sceneMarker;
    std::string attemptsAt;
    int attempts = 0;

    std::uint64_t levelsWon = 0;
    std::uint64_t losses = 0;
};

}  // namespace Lumo::Bot
