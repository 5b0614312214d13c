#pragma once

#include <string>
#include <vector>

namespace Engine {

/// Finds the font file the text renderer uses for every caption, Chinese ones included.
///
/// A path given by the player (the `--font` option or the LUMO_FONT environment variable) wins
/// and must exist; otherwise the first installed CJK font of a short list of well-known system
/// locations is taken (Debian's fonts-wqy-microhei first).
class FontLocator {
public:
    /// The system locations tried when no path is given, in order.
    static const std::vector<std::string>& SystemCandidates();
    /// The font to use: `requested` when not empty, else LUMO_FONT, else the first system
    /// candidate that exists. Returns an empty string and sets `error` when none is usable.
    static std::string Find(const std::string& requested, std::string& error);
    /// The first of `candidates` that is a readable file, or an empty string.
    static std::string FirstExisting(const std::vector<std::string>& candidates);
};

}  // namespace Engine
