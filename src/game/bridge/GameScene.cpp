#include "game/bridge/GameScene.h"

#include "engine/scene/ComponentRegistry.h"
#include "services/GameEntry.h"

void GameScene::Start() {
    PublicComponentCenter::GameEntry::Antiaddiction(GetWorld()).ShowLoadingPanel(false);
    PublicComponentCenter::GameEntry::Antiaddiction(GetWorld()).CanvasLogEnable(false);
}

LUMO_REGISTER_COMPONENT(GameScene, "GameScene");
