#pragma once

#include <glm/glm.hpp>

namespace Engine {

/// A half-line in world space: a start point and a unit direction.
struct Ray {
    /// Where the ray starts.
    glm::vec3 origin{0.0f};
    /// Unit direction the ray travels along.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace Engine
