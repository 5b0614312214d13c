/*
 * Plays a level by random pointer input and turns a broken invariant into one line of text with
 * the presses that led there. Start seeds the generator and empties the hand's record, Watch binds
 * the invariants and the power-up object to the running level, Check tests them, and PlayLevel
 * rolls one action. Each draw goes through Uniform or Pick on a single generator, so adding,
 * dropping or reordering a draw changes everything a seed does afterwards. The helpers return
 * whether a press was made, which lets PlayLevel fall back to another vehicle.
 */
#include "bot/Monkey.h"

#include "bot/LiveLevel.h"
#include "bot/OnScreen.h"
#include "bot/PointerHand.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Physics.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/economy/PowerUps.h"
#include "game/flow/UIManager.h"
#include "game/level/VehicleController.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/Vehicle.h"

#include <vector>

namespace Lumo::Bot {

Monkey::Monkey(Engine::World& world, PointerHand& hand) : world(world), hand(hand) {}

void Monkey::Start(std::uint64_t runSeed) {
    random.seed(runSeed);
    invariants = LevelInvariants();
    advertSeen = false;
    // Started between frames: the next frame is the first one played.
    startFrame = world.FrameCount();
    // Makes the next Check() record the active scene as the one the replay loads.
    startScene = -1;
    // The record has to start together with startFrame: ReplayScript counts its waits from that
    // frame, so older presses would be replayed in front of the run.
    hand.Forget();
    if (LiveLevel::InLevel()) Watch();
}

void Monkey::Watch() {
    invariants.Begin(world);
    lastTapped = nullptr;
    powerUps = nullptr;
    for (Engine::GameObject* root : world.Roots())
        if (auto* offers = root->GetComponentInChildren<Scripts::PowerUps>(true)) {
            powerUps = offers;
            break;
        }
}

std::optional<std::string> Monkey::Check() {
    // The scene of the first frame played, not the one the monkey started in: the driver may open
    // another between the two (`lumopark-sim --bot monkey`, then `load 6`).
    if (startScene < 0) startScene = world.ActiveSceneIndex();
    if (!LiveLevel::InLevel()) return std::nullopt;
    // When nothing is being watched yet, this call only begins the watch, and the first comparison
    // is made by the next call.
    if (!invariants.Watching()) {
        Watch();
        return std::nullopt;
    }
    const std::optional<Breach> breach = invariants.Check(world);
    if (!breach) return std::nullopt;
    // The printed seed is read from SeedSource, not from the value given to Start(). Without one
    // the line lists the presses but offers no replay command.
    const std::optional<std::uint64_t> runSeed = Engine::SeedSource::RunSeed();
    const std::string seedText = runSeed ? std::to_string(*runSeed) : std::string("none");
    // The count takes in every recorded press, those on buttons included, so it can exceed
    // PointerHand::Taps().
    std::string line = "monkey: " + world.ActiveSceneName() + " seed " + seedText + ": " + breach->invariant + ": " +
                       breach->detail + "; after " + std::to_string(hand.Recorded().size()) + " taps";
    // The taps since the monkey started, from the scene it started in, opened with `load` right
    // after the start of lumopark-sim (the loader's wake-up sets what the levels' buttons need).
    if (runSeed)
        line += ", replay with lumopark-sim --seed " + seedText + " and: load " + std::to_string(startScene) + "; ";
    else
        line += ": ";
    return line + hand.ReplayScript(startFrame);
}

bool Monkey::HandleAdvert(double dt) {
    Engine::GameObject* overlay = world.Find(LevelInvariants::AdvertLayer);
    if (!overlay) {
        advertSeen = false;
        return false;
    }
    // The closing time is drawn once per advert, on the first call that finds the overlay. The
    // flag drops when the overlay is gone, so the next advert gets its own draw.
    if (!advertSeen) {
        advertSeen = true;
        advertShown = 0.0;
        closeAt = Uniform(0.0, 1.0) < 0.5 ? Pause() : AdvertPatience;
    }
    advertShown += dt;
    // Past closeAt, each call tries the buttons again until the hand accepts one, since
    // PressButton refuses a button that is covered.
    if (advertShown >= closeAt)
        for (Engine::Button* b : OnScreen::ButtonsUnder(*overlay))
            if (hand.PressButton(*b)) return true;
    return true;
}

void Monkey::PlayLevel() {
    const auto& ui = Scripts::UIManager::instance;
    if (ui.Alive() && (OnScreen::Shown(ui->winPanel) || OnScreen::Shown(ui->gameOverPanle))) {
        PressResultPanel();
        return;
    }
    // The open panel's background takes every tap meant for the lot.
    if (powerUps.Alive() && OnScreen::Shown(powerUps->panel) && Uniform(0.0, 1.0) < 0.6 && PressOfferPanel()) return;
    // One roll picks the action by bands: 35% free vehicle, 25% any vehicle, 12% last tapped, 12%
    // screen point, 6% slot, 10% power-up. A roll of 65 with no living lastTapped presses nothing
    // there and ends at the TapAnyVehicle() below.
    const double roll = Uniform(0.0, 100.0);
    if (roll < 35.0) {
        if (TapFreeVehicle()) return;
    } else if (roll < 60.0) {
        if (TapAnyVehicle()) return;
    } else if (roll < 72.0) {
        if (lastTapped.Alive() && TapVehicle(*lastTapped)) return;
    } else if (roll < 84.0) {
        const glm::vec2 size = world.System<Engine::PointerInput>().ScreenSize();
        hand.TapScreen({Uniform(0.0, size.x), Uniform(0.0, size.y)});
        return;
    } else if (roll < 90.0) {
        const auto slots = LevelInvariants::Gather(world).slots;
        if (!slots.empty() && hand.TapCollider(*slots[Pick(slots.size())]->gameObject)) return;
    } else {
        if (PressPowerUp()) return;
    }
    TapAnyVehicle();
}

double Monkey::Pause() { return Uniform(MinPause, MaxPause); }

bool Monkey::TapVehicle(Scripts::Vehicle& vehicle) {
    if (!hand.TapCollider(*vehicle.gameObject)) return false;
    // Set only after the hand has pressed, so a refused tap leaves the earlier vehicle as the
    // target for second taps.
    lastTapped = &vehicle;
    return true;
}

bool Monkey::TapFreeVehicle() {
    std::vector<Scripts::Vehicle*> free;
    for (const auto& v : Scripts::VehicleController::instance->vehicles) {
        Engine::RaycastHit hit;
        if (v.Alive() && v->gameObject->ActiveInHierarchy() && !v->isMovingForward && !v->StandingVehicleInFront(hit))
            free.push_back(v.Raw());
    }
    return !free.empty() && TapVehicle(*free[Pick(free.size())]);
}

bool Monkey::TapAnyVehicle() {
    std::vector<Scripts::Vehicle*> shown;
    // Searches the scene roots instead of the controller's list, which a vehicle drops out of once
    // it leaves the lot.
    for (Engine::GameObject* root : world.Roots())
        for (Scripts::Vehicle* v : root->GetComponentsInChildren<Scripts::Vehicle>()) shown.push_back(v);
    return !shown.empty() && TapVehicle(*shown[Pick(shown.size())]);
}

bool Monkey::PressPowerUp() {
    if (!powerUps.Alive()) return false;
    const Engine::Ref<Engine::Button>& button =
        Uniform(0.0, 1.0) < 0.5 ? powerUps->btn_ShuffleVehicles : powerUps->btn_ShufflePlayers;
    return button.Alive() && hand.PressButton(*button);
}

bool Monkey::PressOfferPanel() {
    const Engine::Ref<Engine::Button>* buttons[] = {&powerUps->panelCloseButton, &powerUps->useWithCoinsButton,
                                                    &powerUps->useWithAdsButton};
    // The draw comes before the liveness test, so a missing button makes the press fail instead of
    // shifting the odds to the other two.
    const Engine::Ref<Engine::Button>& button = *buttons[Pick(3)];
    return button.Alive() && hand.PressButton(*button);
}

bool Monkey::PressResultPanel() {
    const auto& ui = Scripts::UIManager::instance;
    const Engine::Ref<Engine::GameObject>& panel = OnScreen::Shown(ui->winPanel) ? ui->winPanel : ui->gameOverPanle;
    const std::vector<Engine::Button*> buttons = OnScreen::ButtonsUnder(*panel);
    return !buttons.empty() && hand.PressButton(*buttons[Pick(buttons.size())]);
}

double Monkey::Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random); }

// Needs a count of at least 1: with 0, count - 1 wraps to the largest size_t. Callers with a list
// therefore test for empty first.
std::size_t Monkey::Pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); }

}  // namespace Lumo::Bot
