#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Engine {

/// A rich-text label, on a canvas or in the 3D world.
///
/// Under a Canvas the label fills its object's rectangle, `fontSize` is in canvas reference
/// units and `alignment` places the lines inside the rectangle. With no Canvas above it the label
/// stands in the world at its Transform, facing the way the transform faces, where one size unit
/// is 0.01 world units before the transform's scale (a 100-size label is one unit tall). The
/// text may carry `<color=...>` and `<size=N>` tags (see RichText); `Runs()` gives the parsed
/// runs and `PlainText()` the characters shown. A label takes no pointer input unless
/// `raycastTarget` is switched on.
class Text : public Component {
public:
    /// Base font size (a `<size=N>` tag overrides it for its run).
    int fontSize = 40;
    /// Base colour (a `<color=...>` tag overrides it for its run).
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    /// Placement of the lines in the rectangle.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Whether the label takes pointer input (on a canvas).
    bool raycastTarget = false;

    /// Replaces the text (markup included).
    void SetText(std::string value);
    /// The text as set, markup included.
    const std::string& GetText() const { return text; }
    /// The characters shown, tags removed.
    std::string PlainText() const;
    /// The text parsed into runs with this label's colour and size as the base style.
    const std::vector<TextRun>& Runs() const;
    /// True when no Canvas sits above the label, so it stands in the world.
    bool IsWorldSpace() const;

    /// Declares the stored fields.
    static void DeclareFields(Fields<Text>& f) {
        f.Add("text", &Text::text)
            .Add("fontSize", &Text::fontSize)
            .Add("color", &Text::color)
            .Add("alignment", &Text::alignment)
            .Add("raycastTarget", &Text::raycastTarget);
    }

private:
    std::string text;
    // Runs are parsed on demand and kept until the text or the base style changes.
    mutable std::vector<TextRun> runs;
    mutable std::string parsedText;
    mutable glm::vec4 parsedColor{-1.0f};
    mutable int parsedSize = -1;
};

}  // namespace Engine
