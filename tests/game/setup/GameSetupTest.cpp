// The game's registrations in parts (as the browser's start-up makes them, a turn each): the
// program's setup made them all, and no part called again, nor one out of range, changes a thing.

#include "game/setup/GameSetup.h"

#include "engine/driver/SimCommandRegistry.h"
#include "engine/scene/ComponentRegistry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Registered() {
    std::vector<std::string> names;
    for (const auto& [name, type] : Engine::ComponentRegistry::All()) names.push_back(name);
    for (const auto& [name, command] : Engine::SimCommandRegistry::Commands()) names.push_back("command " + name);
    for (const auto& [name, field] : Engine::SimCommandRegistry::ReplyFields()) names.push_back("field " + name);
    return names;
}

TEST(GameSetup, EveryPartIsRegisteredOnceAndAgainChangesNothing) {
    // One of each part: the rules, above them, the leaves and their driver command.
    for (const char* name :
         {"VehicleController", "ColorSymbols", "CoinsManager", "LevelMapInstantiator", "BillBoard", "Notification"})
        EXPECT_NE(Engine::ComponentRegistry::Find(name), nullptr) << name;
    EXPECT_EQ(Engine::SimCommandRegistry::Commands().count("ad"), 1u);

    const std::vector<std::string> before = Registered();
    for (int part = Lumo::kGameRegistrationParts; part >= -1; --part) Lumo::RegisterGameComponentsPart(part);
    Lumo::RegisterGameComponents();
    EXPECT_EQ(Registered(), before);
}

}  // namespace
