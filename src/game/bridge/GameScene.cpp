/*
 * Switches off the loading panel and then the log canvas through the world's Antiaddiction
 * service.
 */
#include "game/bridge/GameScene.h"

#include "services/GameEntry.h"

void GameScene::Start() {
    PublicComponentCenter::GameEntry::Antiaddiction(GetWorld()).ShowLoadingPanel(false);
    PublicComponentCenter::GameEntry::Antiaddiction(GetWorld()).CanvasLogEnable(false);
}
