/*
 * Drives a level through a list of taps and checks after each that the running game did what the
 * plan expects. PlayTaps does the shared work: wait until settled, tap, wait again, then confirm
 * that the vehicle left the lot. Play then waits for the win panel, and PlayToLoss for the
 * declared loss. Waits advance the game frame by frame up to MaxWait, and a failure stops the run
 * with its reason in the error string.
 */
#include "bot/PlanReplay.h"

#include "bot/Deal.h"
#include "bot/LiveLevel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "game/flow/UIManager.h"
#include "game/level/VehicleController.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>

namespace Lumo::Bot {

namespace {

bool WinPanelShown() {
    const auto& ui = Scripts::UIManager::instance;
    return ui.Alive() && ui->winPanel.Alive() && ui->winPanel->ActiveInHierarchy();
}

// Steps until `done` holds or the level is lost; false when the wait runs out or the level is lost.
template <typename Done>
bool StepUntil(Engine::SimDriver& driver, Done done) {
    const long frames = static_cast<long>(PlanReplay::MaxWait / Engine::SimDriver::kFrame);
    for (long i = 0; i <= frames; ++i) {
        // Loss is tested before the condition, so a lost level never counts as having reached it.
        // Both tests precede the step, so a condition that already holds costs no frame.
        if (LiveLevel::Lost()) return false;
        if (done()) return true;
        driver.StepFrame();
    }
    return false;
}

// Plays every tap of `plan` after the level has settled; false with `error` at the first that fails.
// With `lossAtEnd` the last tap may lose the level before it settles.
bool PlayTaps(Engine::SimDriver& driver, const std::vector<int>& plan, bool lossAtEnd, std::string& error) {
    // Taken once, before the first tap, so that the plan's numbers keep pointing at the same
    // vehicles while others leave.
    const std::vector<Engine::Ref<Scripts::Vehicle>> roster = Deal::StartRoster();
    for (std::size_t step = 0; step < plan.size(); ++step) {
        const std::string at = "tap " + std::to_string(step + 1) + " of " + std::to_string(plan.size());
        if (!StepUntil(driver, [&roster] { return LiveLevel::Settled(roster); })) {
            error = at + ": " + (LiveLevel::Lost() ? "the level was lost" : "the level did not settle");
            return false;
        }
        // A negative number becomes a huge index here, so the range test below rejects it too.
        const auto index = static_cast<std::size_t>(plan[step]);
        if (index >= roster.size() || !roster[index].Alive()) {
            error = at + ": the plan names vehicle " + std::to_string(plan[step]) + ", which the level lacks";
            return false;
        }
        Scripts::Vehicle* vehicle = roster[index].Raw();
        const std::string path = Engine::ObjectPaths::UniquePath(*vehicle->gameObject);
        const nlohmann::json reply = driver.Run("tap " + path);
        if (!reply.value("ok", false)) {
            error = at + ": tap " + path + ": " + reply.value("error", std::string("refused"));
            return false;
        }
        // A press can be accepted and still land on another object at that screen point, so the
        // object hit must be the intended one.
        if (reply["hit"] != path) {
            error = at + ": the tap on " + path + " landed on " + reply["hit"].dump();
            return false;
        }
        if (!StepUntil(driver, [&roster] { return LiveLevel::Settled(roster); })) {
            // StepUntil also returns false on a loss. After the last tap of a losing game that is
            // the expected end, and PlayToLoss then sees the loss on its first pass.
            if (lossAtEnd && step + 1 == plan.size() && LiveLevel::Lost()) return true;
            error = at + ": " + (LiveLevel::Lost() ? "the level was lost" : "the level did not settle") +
                    " after the tap on " + path;
            return false;
        }
        // A settled level alone does not prove that the tap worked: a vehicle that never drove out
        // is still in the controller's list.
        const auto& inLot = Scripts::VehicleController::instance->vehicles;
        if (std::any_of(inLot.begin(), inLot.end(), [vehicle](const auto& r) { return r.Raw() == vehicle; })) {
            error = at + ": " + path + " did not leave the lot";
            return false;
        }
    }
    return true;
}

}  // namespace

bool PlanReplay::Play(Engine::SimDriver& driver, const std::vector<int>& plan, std::string& error) {
    if (!PlayTaps(driver, plan, false, error)) return false;
    if (!StepUntil(driver, WinPanelShown)) {
        error = LiveLevel::Lost() ? "the level was lost after the last tap" : "no win panel after the last tap";
        return false;
    }
    return true;
}

bool PlanReplay::PlayToLoss(Engine::SimDriver& driver, const std::vector<int>& taps, std::string& error) {
    if (!PlayTaps(driver, taps, true, error)) return false;
    // The game declares the loss a few seconds after the last slot fills.
    const long frames = static_cast<long>(MaxWait / Engine::SimDriver::kFrame);
    // StepUntil does not fit here because it reports a loss as failure. This loop makes the loss
    // the goal and stops early on a win.
    for (long i = 0; i <= frames; ++i) {
        if (LiveLevel::Lost()) return true;
        if (WinPanelShown()) {
            error = "the level was won, where a loss was expected after the last tap";
            return false;
        }
        driver.StepFrame();
    }
    error = "no loss after the last tap";
    return false;
}

}  // namespace Lumo::Bot
