/*
 * Plays the game by itself, one action at a time, through taps and button presses. Process is the
 * entry: it sits out the current pause, closes an advert if one shows, then plays the level or
 * handles another scene; monkey mode takes its own path. In a level, the live state is read again
 * before each move, and the move comes from a solver plan, else from a greedy choice, else from
 * whatever can be tapped. The shared `wait` spaces the actions out, and `lastTapped` lets the next
 * read judge whether a tap worked.
 */
#include "bot/BotPlayer.h"

#include "bot/Deal.h"
#include "bot/LiveLevel.h"
#include "bot/OnScreen.h"
#include "bot/PlayState.h"
#include "bot/Solver.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/flow/UIManager.h"
#include "game/level/VehicleController.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>

namespace Lumo::Bot {

namespace {

// The first shown component registered as `type`.
Engine::Component* FindShown(Engine::World& world, const std::string& type) {
    for (Engine::GameObject* root : world.Roots()) {
        Engine::Component* found = nullptr;
        root->VisitPreOrder(false, [&](const Engine::GameObject& o) {
            found = o.GetComponentByTypeName(type);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

}  // namespace

BotPlayer::BotPlayer(Engine::World& world) : world(world) {}

// Also ends monkey mode. The tallies, the plan and `broken` stay, so Status can still report them
// after a stop.
void BotPlayer::SetEnabled(bool on) {
    enabled = on;
    monkeyMode = false;
    wait = 0.0;
    if (!on) mode = "idle";
}

void BotPlayer::StartMonkey(std::uint64_t seed) {
    enabled = true;
    monkeyMode = true;
    wait = 0.0;
    mode = "monkey";
    broken.clear();
    monkey.Start(seed);
}

// "plan" is the number of moves left: 10 planned with `next` at 4 gives 6. Clearing the plan may
// leave `next` behind, say at 3 with size 0; the min then yields 0 where the unsigned subtraction
// would wrap.
nlohmann::json BotPlayer::Status() const {
    return {{"enabled", enabled},
            {"taps", hand.Taps()},
            {"presses", hand.ButtonPresses()},
            {"levelsWon", levelsWon},
            {"losses", losses},
            {"plan", plan.size() - std::min(next, plan.size())},
            {"mode", mode},
            {"broken", broken.empty() ? nlohmann::json(nullptr) : nlohmann::json(broken)}};
}

void BotPlayer::Process(double dt) {
    if (!enabled) return;
    if (monkeyMode) {
        PlayMonkey(dt);
        return;
    }
    // The call that uses up the pause returns as well, so the next action comes one call later at
    // the earliest.
    if (wait > 0.0) {
        wait -= dt;
        return;
    }
    if (CloseAdvert()) {
        wait = TapPause;
        return;
    }
    if (LiveLevel::InLevel())
        PlayLevel();
    else
        PlayOtherScene();
}

void BotPlayer::PlayMonkey(double dt) {
    // Checked ahead of the pause, so the invariants are also tested between taps. A broken one
    // stops the bot, and its line stays in `broken` for Status.
    if (std::optional<std::string> line = monkey.Check()) {
        Engine::Log::Error(*line);
        broken = *line;
        SetEnabled(false);
        return;
    }
    if (monkey.HandleAdvert(dt)) return;
    if (wait > 0.0) {
        wait -= dt;
        return;
    }
    wait = monkey.Pause();
    if (LiveLevel::InLevel())
        monkey.PlayLevel();
    else
        PlayOtherScene();
}

// True only when a button took the press; an overlay with nothing to press does not hold up play.
bool BotPlayer::CloseAdvert() {
    Engine::GameObject* overlay = world.Find(LevelInvariants::AdvertLayer);
    if (!overlay) return false;
    for (Engine::Button* b : OnScreen::ButtonsUnder(*overlay))
        if (hand.PressButton(*b)) return true;
    return false;
}

void BotPlayer::StartLevel() {
    level = Scripts::VehicleController::instance;
    hand.Forget();
    roster = Deal::StartRoster();
    std::string error;
    hasModel = LevelModel::FromWorld(world, model, error);
    if (!hasModel) Engine::Log::Warning("bot: " + error + "; it skips this level");
    plan.clear();
    next = 0;
    mode = "idle";
    countedWin = false;
    countedLoss = false;
    lastTapped = -1;
    idleTaps = 0;
    searched = false;
}

// Counts losses in a row on one scene: losing on A, A, then B gives attempts 1, 2, 1.
void BotPlayer::GiveUp(const Engine::Component& screen) {
    const std::string scene = screen.GetWorld().ActiveSceneName();
    attempts = scene == attemptsAt ? attempts + 1 : 1;
    attemptsAt = scene;
}

void BotPlayer::PlayLevel() {
    // Comparing the controller with the current instance catches a new level even while the old
    // controller is still alive.
    if (!level.Alive() || level.Raw() != Scripts::VehicleController::instance.Raw()) StartLevel();
    const auto& ui = Scripts::UIManager::instance;
    if (!ui.Alive()) return;
    if (OnScreen::Shown(ui->winPanel)) {
        // The panel stays up over several calls, so the flag makes one win count once while the
        // button is retried.
        if (!countedWin) ++levelsWon;
        countedWin = true;
        if (hand.PressField(*ui, "btnNext")) wait = SceneSettle;
        return;
    }
    if (OnScreen::Shown(ui->gameOverPanle)) {
        if (!countedLoss) {
            ++losses;
            countedLoss = true;
            GiveUp(*ui);
        }
        // `attempts` already includes the loss just counted. When the skip button cannot be
        // pressed, restart is the fallback, and the count starts over either way.
        const bool skip = attempts >= AttemptsBeforeSkip;
        if (hand.PressField(*ui, skip ? "skipButton" : "btnRestart") || hand.PressField(*ui, "btnRestart")) {
            if (skip) attempts = 0;
            wait = SceneSettle;
        }
        return;
    }
    // Between a declared result and its panel, or while the level is not settled, nothing is read
    // or tapped.
    if (LiveLevel::WinDeclared() || LiveLevel::Lost() || !LiveLevel::Settled(roster)) return;
    if (!hasModel) {
        if (hand.PressField(*ui, "skipButton")) wait = SceneSettle;
        return;
    }

    Deal deal;
    PlayState state;
    LiveLevel::Read(model, roster, deal, state);
    // A tap that sent nobody out means the level and the plan disagree: plan afresh.
    if (lastTapped >= 0) {
        if (state.gone.Contains(static_cast<std::size_t>(lastTapped))) {
            idleTaps = 0;
        } else {
            ++idleTaps;
            plan.clear();
            // Allows one more search, since the old plan was made for a state the level did not
            // reach.
            searched = false;
        }
        lastTapped = -1;
    }
    // A full row nobody at the head can board: the loss rule shows its panel three seconds on.
    if (state.Lost(model, deal)) return;
    const VehicleSet standing = state.StandingSet(model);
    int choice = -1;
    // A planned move is used only if it can be tapped in the state just read; a stale one falls
    // through to a search or to the greedy choice.
    if (next < plan.size() && state.CanTap(model, standing, plan[next])) {
        choice = plan[next++];
    } else if (!searched) {
        // Set before searching, so a search that finds no win is not repeated at each move; only a
        // failed tap or a new level clears it.
        searched = true;
        SolveLimits limits;
        limits.maxNodes = PlanSteps;
        SolveResult result = Solver::Solve(model, deal, state, limits);
        // Any outcome but a win, such as reaching the node limit, leaves the plan empty and hands
        // the move to GreedyMove.
        plan = result.outcome == SolveOutcome::Win ? std::move(result.plan) : std::vector<int>{};
        next = 0;
        if (!plan.empty()) choice = plan[next++];
    }
    if (choice >= 0) {
        mode = "plan";
    } else {
        plan.clear();
        mode = "greedy";
        choice = Solver::GreedyMove(model, deal, state);
    }
    // With every tap losing, one is played all the same: the loss panel offers restart and skip.
    for (std::size_t v = 0; choice < 0 && v < model.vehicles.size(); ++v)
        if (state.CanTap(model, standing, static_cast<int>(v))) choice = static_cast<int>(v);
    // idleTaps reaches 3 only after three failed taps in a row, because one vehicle that leaves
    // sets it back to 0. The check on `choice` must come first, as -1 cannot index the roster.
    if (choice < 0 || idleTaps >= 3 || !hand.TapCollider(*roster[static_cast<std::size_t>(choice)]->gameObject)) {
        // Nothing can be tapped (or taps keep bouncing): only a fresh deal helps.
        if (hand.PressField(*ui, "restartButtonForTest") || hand.PressField(*ui, "btnRestart")) wait = SceneSettle;
        return;
    }
    // Judged at the next settled read, where the vehicle should be among the gone.
    lastTapped = choice;
    wait = TapPause;
}

void BotPlayer::PlayOtherScene() {
    if (Engine::Component* gift = FindShown(world, "GiftBox")) {
        const Engine::GameObject* panel = gift->gameObject->Parent();
        std::vector<Engine::Button*> buttons = OnScreen::ButtonsUnder(panel ? *panel : *gift->gameObject);
        // The plain claim: the other one asks for an advert.
        std::stable_partition(buttons.begin(), buttons.end(), [](const Engine::Button* b) {
            // Only reorders the buttons, so an advert button is still tried when no plain one
            // takes the press.
            return b->gameObject->name.find("Ad") == std::string::npos;
        });
        for (Engine::Button* b : buttons)
            if (hand.PressButton(*b)) {
                wait = SceneSettle;
                return;
            }
        // Returns even if nothing was pressed, so the map's play button is left alone while the
        // gift is shown.
        return;
    }
    if (Engine::Component* map = FindShown(world, "LevelMapInstantiator")) {
        // A map seen for the first time gets a pause to settle; play is pressed on a later call,
        // once the marker matches.
        if (sceneMarker.Raw() != map) {
            sceneMarker = map;
            wait = SceneSettle;
            return;
        }
        if (hand.PressField(*map, "_playButton")) wait = SceneSettle;
    }
}

}  // namespace Lumo::Bot
