#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/ui/TextAnchor.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class RectTransform;

/// Stacks the shown children of its object top to bottom in child order.
///
/// Each shown child with a RectTransform gets its anchors and pivot point set so that it sits
/// inside the padded rectangle, `spacing` units below the previous one; hidden children and
/// children without a RectTransform take no place. Children keep their own sizes unless
/// `childControlWidth` (fill the padded width) or `childControlHeight` (share the padded height
/// equally) is on; children narrower than the padded width, and a stack shorter than the padded
/// height, are placed by `childAlignment`. Scales are not taken into account, so a child that
/// pops in does not push the others. Layouts are rebuilt at the end of every frame (and before
/// pointer input is handled); `Rebuild()` places the children at once.
class VerticalLayoutGroup : public Component {
public:
    /// Space between two children.
    float spacing = 0.0f;
    /// Padding inside the rectangle: left, right, top, bottom.
    glm::vec4 padding{0.0f};
    /// Where the children sit in the padded rectangle.
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    /// Whether children are stretched to the padded width.
    bool childControlWidth = false;
    /// Whether children share the padded height equally.
    bool childControlHeight = false;

    /// Places the children now.
    void Rebuild();
    /// Joins the frame's layout pass.
    void OnEnable() override;
    /// Leaves the frame's layout pass.
    void OnDisable() override;

    /// Declares the stored fields.
    static void DeclareFields(Fields<VerticalLayoutGroup>& f) {
        f.Add("spacing", &VerticalLayoutGroup::spacing)
            .Add("padding", &VerticalLayoutGroup::padding)
            .Add("childAlignment", &VerticalLayoutGroup::childAlignment)
            .Add("childControlWidth", &VerticalLayoutGroup::childControlWidth)
            .Add("childControlHeight", &VerticalLayoutGroup::childControlHeight);
    }

private:
    struct Row {
        RectTransform* rect;
        glm::vec2 size;
    };
    // Kept between rebuilds so that the layout pass of every frame allocates nothing.
    std::vector<Row> rows;
};

}  // namespace Engine
