#pragma once

#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace Lumo::Scripts {

/// The colour deals of the level roster as commands for the level tool, each working on the
/// scene loaded in a world.
///
/// A designer deals colours while building a level and saves the scene afterwards; the menu
/// titles are those of the roster's component menu ("random" for the first deal, "changecolor of
/// vehicles" for the rotation re-deal) plus the power-up re-deal under its own name. A command
/// needs exactly one VehicleController in the scene, woken (its object shown), since the colours
/// are drawn through the roster's material holder; otherwise it changes nothing and says why.
class LevelDesignCommands {
public:
    /// Menu title of the first deal.
    static const std::string RandomTitle;
    /// Menu title of the rotation re-deal.
    static const std::string ChangeColorTitle;
    /// Menu title of the power-up re-deal.
    static const std::string RandomVehicleColorsTitle;

    /// Deals the colours afresh as at level start; returns "" or the reason nothing was dealt.
    static std::string RandomVehColor(Engine::World& scene);
    /// Shuffles the colours among vehicles of the same seat count; returns "" or the reason.
    static std::string RandomVehicleColors(Engine::World& scene);
    /// Rotates the colours of the vehicles not parked within each seat count; returns "" or the reason.
    static std::string ChangeParkingCarsColor(Engine::World& scene);

    /// The menu titles, in menu order.
    static std::vector<std::string> Titles();
    /// Runs the command with menu title `title`; returns "" or the reason nothing was done.
    static std::string Run(Engine::World& scene, const std::string& title);
};

}  // namespace Lumo::Scripts
