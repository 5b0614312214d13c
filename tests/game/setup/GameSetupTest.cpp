// The game's registrations in parts (as the browser's start-up makes them, a turn each): the
// program's setup made them all, and no part called again, nor one out of range, changes a thing.

#include "game/setup/GameSetup.h"

#include "RegisteredNames.h"
#include "engine/driver/SimCommandRegistry.h"
#include "engine/scene/ComponentRegistry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(GameSetup, EveryPartIsRegisteredOnceAndAgainChangesNothing) {
    // The first and last of each part: the rules (two parts), above them, the leaves and their
    // driver command.
    for (const char* name : {"VehicleController", "ParkingSlots", "Player", "ColorSymbols", "CoinsManager",
                             "LevelMapInstantiator", "BillBoard", "Notification"})
        EXPECT_NE(Engine::ComponentRegistry::Find(name), nullptr) << name;
    EXPECT_EQ(Engine::SimCommandRegistry::Commands().count("ad"), 1u);

    const std::vector<std::string> before = RegisteredNames();
    for (int part = Lumo::kGameRegistrationParts; part >= -1; --part) Lumo::RegisterGameComponentsPart(part);
    Lumo::RegisterGameComponents();
    EXPECT_EQ(RegisteredNames(), before);
}

}  // namespace
