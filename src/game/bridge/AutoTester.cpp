#include "game/bridge/AutoTester.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "services/GameEntry.h"

void AutoTester::Awake() {
    if (instance.Alive()) return;
    GetWorld().DontDestroyOnLoad(gameObject);
    instance = this;
}

void AutoTester::Start() { PublicComponentCenter::GameEntry::Ad(GetWorld()).CurrentGamePlatformType(platform); }

LUMO_REGISTER_COMPONENT(AutoTester, "AutoTester");
