/*
 * Copies the main camera's rotation once; position and scale stay untouched.
 */
#include "game/presentation/BillBoard.h"

#include "engine/scene/GameObject.h"

void BillBoard::Start() {
    cam = Engine::Camera::Main(GetWorld());
    transform->SetRotation(cam->transform->Rotation());
}
