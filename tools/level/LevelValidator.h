#pragma once

#include <string>
#include <vector>

namespace Lumo::Tools {

/// Checks a level scene for what the game trusts without checking: each problem is one line
/// "FILE: OBJECT PATH: what is wrong".
///
/// The scene is loaded with the game's own loader into a world and woken, as the game opens it,
/// but no frame runs. Then: the managers (roster, passenger manager, parking row, rules, level
/// screen, wallet, sound player, effects) are there once each and their references are set; every
/// seat is free (no child); every slot has its enter and stop points; both material holders cover
/// the seven colours under names the game maps to them; the queue path has its pick and spawn
/// points; and the geometry works: every straight exit (a garage vehicle's from its garage's end
/// point) meets exactly one kind of border before its end point, a "Down" exit's side run meets
/// the left border, no two vehicles overlap where they stand, and no garage vehicle drives into a
/// standing one on its way out.
class LevelValidator {
public:
    /// The problems of scene file `file`, loaded with assets from `assetsDir`; empty when it is fine.
    static std::vector<std::string> Check(const std::string& file, const std::string& assetsDir);
};

}  // namespace Lumo::Tools
