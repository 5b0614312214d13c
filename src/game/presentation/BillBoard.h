#pragma once

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// Turns its object to face the same way as the scene's main camera, once, on its first frame;
/// it does not follow the camera afterwards (labels over vehicles and garages).
class BillBoard : public Engine::Component {
public:
    /// Takes the main camera's world rotation.
    void Start() override;

private:
    Engine::Ref<Engine::Camera> cam;
};
