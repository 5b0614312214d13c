#pragma once

#include <string>

/// The tags of the lot's border colliders and the side run after the lower edge. The vehicle's
/// exit reacts to them and the bot's model of that exit reads them, so both take them from here.
namespace Lumo::Scripts::LotBorders {

/// The lower edge: a vehicle that meets it turns and runs sideways towards the left border.
inline const std::string kLower = "Down";
/// The left and right edges: a vehicle that meets one drives to the road and on to its slot.
inline const std::string kSide = "Border";
/// The upper edge: a vehicle that meets it drives round the top to its slot.
inline const std::string kUpper = "Upborder";
/// Where the side run after the lower edge ends: this local x of the vehicle's parent.
inline constexpr float kSideRunEndX = -20.0f;

/// Whether `tag` is one of the three border tags.
inline bool IsBorderTag(const std::string& tag) { return tag == kLower || tag == kSide || tag == kUpper; }

}  // namespace Lumo::Scripts::LotBorders
