#pragma once

#include <istream>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

/// Parses the JSON of game data files (scenes, templates, assets, the scene list) with a limit
/// on nesting.
///
/// Copying, comparing and freeing a parsed document recurse once per level, so a file nested a
/// hundred thousand levels deep would overflow the stack long after parsing; such a file is
/// refused while it is read. No game file comes near the limit (the deepest nests 14 levels).
class JsonReader {
public:
    /// Deepest nesting of objects and lists read.
    static constexpr int kMaxDepth = 512;

    /// Parses `in` into `out`; false with `error` set ("malformed JSON: ...", with the line and
    /// column where it can tell) and `out` null when it is not JSON, holds a number beyond a
    /// double's range or nests deeper than kMaxDepth.
    static bool Parse(std::istream& in, nlohmann::json& out, std::string& error);
    /// Parses `text` the same way.
    static bool Parse(const std::string& text, nlohmann::json& out, std::string& error);
};

}  // namespace Engine
