#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A stretch of a label's text drawn in one colour and size.
struct TextRun {
    /// The characters of the run (UTF-8), tags removed.
    std::string text;
    /// Colour of the run.
    glm::vec4 color{1.0f};
    /// Font size of the run.
    int size = 0;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Reads the markup of rich-text labels into runs of one colour and size.
///
/// Understood tags: `<color=name>` (the names in NamedColor), `<color=#RRGGBB>` and
/// `<color=#RRGGBBAA>` (the value may be in double quotes), closed by `</color>`; `<size=N>`
/// with N a whole number from 1 to 999, closed by `</size>`; `<b>` and `<i>`, which are removed
/// but change nothing (there is one font face). Tags nest; a closing tag closes the innermost
/// open tag and must be of its kind. Everything else is text: an unknown tag, a tag with a bad
/// value, a closing tag that does not match the innermost open tag, and an opening tag that is
/// never closed are all shown literally, as typed — so a mistake in a caption is visible rather
/// than swallowing the rest of it. Adjacent runs of equal style are merged and empty runs are
/// dropped.
class RichText {
public:
    /// Parses `markup`; text outside any tag has `baseColor` and `baseSize`.
    static std::vector<TextRun> Parse(std::string_view markup, glm::vec4 baseColor, int baseSize);
    /// The text as shown, without the tags that Parse understands.
    static std::string PlainText(std::string_view markup);
    /// The colour of a named colour ("green" is #008000FF), if the name is known; names are
    /// matched without regard to case.
    static std::optional<glm::vec4> NamedColor(std::string_view name);
};

}  // namespace Engine
