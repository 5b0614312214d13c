#pragma once

#include "engine/scene/Component.h"

/// Marks a game scene: on its first frame it hides the publisher package's loading panel and
/// its on-screen log canvas.
class GameScene : public Engine::Component {
public:
    /// Hides the loading panel, then the log canvas.
    void Start() override;
};
