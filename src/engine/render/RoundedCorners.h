#pragma once

#include "engine/scene/Component.h"

namespace Engine {

template <typename C>
class Fields;

/// Rounds the corners of the Image on the same object, so panels and buttons need no artwork.
///
/// The radius is in canvas reference units and is shrunk to half the shorter side when the
/// rectangle is smaller; the rounded shape is drawn with a soft one-pixel edge.
class RoundedCorners : public Component {
public:
    /// Corner radius in canvas reference units.
    float radius = 24.0f;

    /// Declares the stored fields.
    static void DeclareFields(Fields<RoundedCorners>& f);
};

}  // namespace Engine
