/*
 * Chooses the scene's camera and converts between world space and screen pixels. Both conversions
 * use the product of the same two matrices, one of them inverted, so a change to either matrix
 * moves picking and projection together.
 */
#include "engine/camera/Camera.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

Camera* Camera::Main(World& world) {
    Camera* firstShown = nullptr;
    Camera* tagged = nullptr;
    for (std::size_t i = 0; i < world.RootCount(); ++i) {
        world.Root(i)->VisitPreOrder(false, [&](const GameObject& object) {
            for (const auto& c : object.Components()) {
                auto* camera = dynamic_cast<Camera*>(c.get());
                if (!camera) continue;
                // Only a fallback: a tagged camera found later, even under another root, still
                // wins.
                if (!firstShown) firstShown = camera;
                if (object.tag == "MainCamera") {
                    tagged = camera;
                    return false;
                }
            }
            return true;
        });
        if (tagged) return tagged;
    }
    return firstShown;
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::mat4 rotation = glm::mat4_cast(transform->Rotation());
    // The inverse of the camera's placement: move its position to the origin, then undo its turn.
    // A rotation's transpose is its inverse; the object's scale plays no part.
    return glm::transpose(rotation) * glm::translate(glm::mat4(1.0f), -transform->Position());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        const float h = orthographicSize;
        // Size 5 at aspect 2 shows 20 by 10 units.
        const float w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPx, const glm::vec2& screenSize) const {
    // Pixels to -1..1: x 600 on a screen 800 wide gives 0.5.
    const glm::vec2 ndc = screenPx / screenSize * 2.0f - 1.0f;
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // Inverting a perspective matrix leaves w different from 1, so both points need this division
    // before they can be subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    ray.direction = glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint));
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint, const glm::vec2& screenSize) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(worldPoint, 1.0f);
    glm::vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * view;
    // A point in the camera's own plane has no screen position; keep the numbers finite.
    if (std::fabs(clip.w) < 1e-12f) clip.w = clip.w < 0.0f ? -1e-12f : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec2 px = (ndc + 1.0f) * 0.5f * screenSize;
    return {px.x, px.y, view.z};
}

}  // namespace Engine
