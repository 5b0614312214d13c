#pragma once

#include "game/level/ColorEnum.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Lumo::Scripts {
class Vehicle;
}

namespace Lumo::Tools {

/// Writes vehicle colours into a scene file, changing only the characters that carry them.
///
/// The file is read twice: as text with the place of every value (JsonSpans) and with the game's
/// own loader into objects that never wake, whose roster order is the order in which the game
/// deals. Each object of the loaded tree is traced back to the entry of the file that made it
/// (a template copy's children come first, an entry naming one of them edits it, other entries
/// add children after them). A vehicle's colour then goes into its own entry's `Vehicle`
/// component (its `"vehicleColor"` value replaced, or added); a vehicle that only exists inside a
/// template copy gets a small entry under the nearest object the file names, editing it by name.
/// The rewritten text is loaded again and must give every vehicle its colour before it is
/// accepted.
class ColourWriter {
public:
    /// The roster of a loaded, unwoken scene tree, in the order the game deals it: with `shuffle`
    /// every Vehicle under the roster's object in hierarchy order, otherwise the stored list
    /// without its empty entries and repeats.
    static std::vector<Scripts::Vehicle*> RosterOf(const std::vector<std::unique_ptr<Engine::GameObject>>& roots);

    /// Rewrites `text`, the contents of scene file `file` (named in error lines), so that roster vehicle i has colour
    /// `colours[i]`; on failure returns false with `error` saying why. `world` lends its asset
    /// store to the loader.
    static bool Write(Engine::World& world, const std::string& file, const std::string& text,
                      const std::vector<ColorEnum>& colours, std::string& out, std::string& error);
};

}  // namespace Lumo::Tools
