/*
 * Holds a label's markup and parses it only when its runs are asked for.
 */
#include "engine/ui/Text.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Text::SetText(std::string value) { text = std::move(value); }

std::string Text::PlainText() const { return RichText::PlainText(text); }

const std::vector<TextRun>& Text::Runs() const {
    // Compares values because `color` and `fontSize` are public and change without a setter. A
    // reparse replaces the contents behind references returned earlier.
    if (parsedText != text || parsedColor != color || parsedSize != fontSize) {
        runs = RichText::Parse(text, color, fontSize);
        parsedText = text;
        parsedColor = color;
        parsedSize = fontSize;
    }
    return runs;
}

bool Text::IsWorldSpace() const { return !gameObject || RectTransform::CanvasOf(*gameObject) == nullptr; }

}  // namespace Engine
