/*
 * Keeps one registered instance across scene loads, while Start passes platform on for every
 * instance, registered or not.
 */
#include "game/bridge/AutoTester.h"

#include "engine/scene/World.h"
#include "services/GameEntry.h"

void AutoTester::Awake() {
    if (instance.Alive()) return;
    GetWorld().DontDestroyOnLoad(gameObject);
    instance = this;
}

void AutoTester::Start() { PublicComponentCenter::GameEntry::Ad(GetWorld()).CurrentGamePlatformType(platform); }
