#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Engine {

template <typename C>
class Fields;

/// The scene's lighting and backdrop: one directional light, an ambient term, the strength of
/// the blob shadows and the colour the sky is cleared to.
///
/// The renderer uses the first shown LightSettings it finds; a scene without one is drawn with
/// these defaults (a light from above and in front, slightly from the left).
class LightSettings : public Component {
public:
    /// Direction the light travels in, in world space (need not be normalised).
    glm::vec3 direction{0.35f, -1.0f, 0.45f};
    /// Colour and intensity of the directional light.
    glm::vec3 lightColor{0.85f, 0.85f, 0.8f};
    /// Colour and intensity of the light that reaches every surface.
    glm::vec3 ambientColor{0.45f, 0.47f, 0.52f};
    /// How dark the centre of a blob shadow is, 0 (none) to 1 (black).
    float shadowStrength = 0.45f;
    /// Height of the ground the blob shadows lie on.
    float groundHeight = 0.0f;
    /// Colour the frame is cleared to before drawing.
    glm::vec4 clearColor{0.53f, 0.75f, 0.9f, 1.0f};

    /// Declares the stored fields.
    static void DeclareFields(Fields<LightSettings>& f);
};

}  // namespace Engine
