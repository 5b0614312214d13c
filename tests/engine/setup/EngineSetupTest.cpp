// The engine's registrations in parts (as the browser's start-up makes them, a turn each): the
// program's setup made them all, and no part called again, nor one out of range, changes a thing.

#include "engine/setup/EngineSetup.h"

#include "RegisteredNames.h"
#include "engine/driver/SimCommandRegistry.h"
#include "engine/scene/ComponentRegistry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(EngineSetup, EveryPartIsRegisteredOnceAndAgainChangesNothing) {
    // The first and last of each part, and the last part's driver commands.
    for (const char* name : {"Animator", "Camera", "Canvas", "ParticleEffect", "RectTransform", "SpriteRenderer",
                             "Text", "VerticalLayoutGroup"})
        EXPECT_NE(Engine::ComponentRegistry::Find(name), nullptr) << name;
    for (const char* command : {"tap", "tapxy", "drag", "click"})
        EXPECT_EQ(Engine::SimCommandRegistry::Commands().count(command), 1u) << command;

    const std::vector<std::string> before = RegisteredNames();
    for (int part = Engine::kEngineRegistrationParts; part >= -1; --part) Engine::RegisterEngineComponentsPart(part);
    Engine::RegisterEngineComponents();
    EXPECT_EQ(RegisteredNames(), before);
}

}  // namespace
