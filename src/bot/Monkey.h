#pragma once

#include "bot/LevelInvariants.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace Engine {
class World;
}

namespace Lumo::Scripts {
class PowerUps;
class Vehicle;
class VehicleController;
}  // namespace Lumo::Scripts

namespace Lumo::Bot {

class PointerHand;

/// The bot's random mode, made for finding faults rather than for winning.
///
/// From its seed it acts at random intervals of `MinPause` to `MaxPause` game seconds, only
/// through the pointer: it taps random vehicles (free ones in the lot most often, but also any
/// vehicle, moving, parked and departing ones included, and the vehicle it tapped last, so that
/// second taps come 0.02 to 1 s after the first), random screen points and random slots, now and
/// then presses a power-up button and, while the offer panel is open, its buttons. An advert that
/// appears is either closed or left to run to its end (a rewarded one then pays), each with even
/// odds; one left running is closed after `AdvertPatience` seconds (a page never ends by itself).
/// On a result panel it presses one of the panel's buttons.
///
/// After every frame of a level it checks the level's invariants (LevelInvariants). The monkey
/// draws only from its own generator, so the game's randomness, and with it a run of
/// `lumopark-sim --seed N`, is the same whether the monkey plays it or its taps are replayed.
class Monkey {
public:
    /// Shortest pause between two actions, in game seconds.
    static constexpr double MinPause = 0.02;
    /// Longest pause between two actions, in game seconds.
    static constexpr double MaxPause = 1.0;
    /// Game seconds an advert that the monkey lets run may show before it is closed all the same.
    static constexpr double AdvertPatience = 6.0;

    /// A monkey for `world` that acts through `hand`.
    Monkey(Engine::World& world, PointerHand& hand);

    /// Starts afresh from `seed`, between two frames; the level running now is watched from the
    /// next frame on, and every later level from its first frame.
    void Start(std::uint64_t seed);
    /// Checks the running level's invariants after the frame before; the error line of the first
    /// one broken: the level, the seed, the rule, what was found and every tap since Start(), as
    /// lumopark-sim commands that replay them.
    std::optional<std::string> Check();
    /// Handles a shown advert; true when one is showing (nothing else can be tapped then).
    bool HandleAdvert(double dt);
    /// Takes one random action in the running level.
    void PlayLevel();
    /// A random pause before the next action.
    double Pause();

private:
    void Watch();
    bool TapVehicle(Scripts::Vehicle& vehicle);
    bool TapFreeVehicle();
    bool TapAnyVehicle();
    bool PressPowerUp();
    bool PressOfferPanel();
    bool PressResultPanel();
    double Uniform(double from, double to);
    std::size_t Pick(std::size_t count);

    Engine::World& world;
    PointerHand& hand;
    std::mt19937_64 random;
    LevelInvariants invariants;
    std::int64_t startFrame = 0;
    // The build index the replay opens first; -1 until the first frame after Start().
    int startScene = -1;
    Engine::Ref<Scripts::PowerUps> powerUps;
    Engine::Ref<Scripts::Vehicle> lastTapped;
    bool advertSeen = false;
    double advertShown = 0.0;
    double closeAt = 0.0;
};

}  // namespace Lumo::Bot
