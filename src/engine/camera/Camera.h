#pragma once

#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

#include <glm/glm.hpp>

namespace Engine {

class World;

/// A viewpoint into the scene: where the player looks from and how the view is projected.
///
/// The camera looks along its object's +z with its +y up (left-handed, like the level data).
/// Screen points are in pixels with the origin at the bottom-left corner of the screen and y
/// growing upwards, as the engine the level data was made for counts them. Stored fields:
/// `fieldOfView` (vertical, degrees, default 60), `nearClipPlane` (0.3), `farClipPlane` (1000),
/// `orthographic` (false) and `orthographicSize` (half the view's height in world units, 5).
class Camera : public Component {
public:
    /// Vertical field of view in degrees (perspective cameras).
    float fieldOfView = 60.0f;
    /// Distance to the near clipping plane.
    float nearClipPlane = 0.3f;
    /// Distance to the far clipping plane.
    float farClipPlane = 1000.0f;
    /// Parallel projection instead of perspective.
    bool orthographic = false;
    /// Half the view's height in world units (orthographic cameras).
    float orthographicSize = 5.0f;

    /// The first shown camera whose object is tagged "MainCamera", in hierarchy pre-order over
    /// the roots; else the first shown camera; null when there is none.
    static Camera* Main(World& world);

    /// World-to-camera matrix (left-handed: +z points into the view).
    glm::mat4 ViewMatrix() const;
    /// Camera-to-clip matrix for a view `aspect` (width / height) wide.
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// The ray from the near plane through the screen point `screenPx` (pixels, bottom-left origin)
    /// of a screen `screenSize` pixels large.
    Ray ScreenPointToRay(const glm::vec2& screenPx, const glm::vec2& screenSize) const;
    /// Screen pixels (bottom-left origin) of a world point; z is the point's depth in world units
    /// along the camera's forward axis (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint, const glm::vec2& screenSize) const;

    /// Declares the stored fields.
    static void DeclareFields(Fields<Camera>& f) {
        f.Add("fieldOfView", &Camera::fieldOfView)
            .Add("nearClipPlane", &Camera::nearClipPlane)
            .Add("farClipPlane", &Camera::farClipPlane)
            .Add("orthographic", &Camera::orthographic)
            .Add("orthographicSize", &Camera::orthographicSize);
    }
};

}  // namespace Engine
