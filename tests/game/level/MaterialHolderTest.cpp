/*
 * Checks MaterialHolder, which finds a material for a colour by looking for the colour's name
 * inside the material's name. The lookup is a dictionary built from materialsList by
 * InitializeMaterialDictionary(), so the tests fill the list first and then build. Further cases
 * cover random selections from the list, and loading a holder from an asset file or inline JSON
 * with errors that name the faulty entry.
 */
#include "game/level/MaterialHolder.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

const std::string kAssets = LUMO_TEST_FIXTURES "/game/level";

std::shared_ptr<Engine::Material> Mat(const std::string& name) {
    auto m = std::make_shared<Engine::Material>();
    m->name = name;
    return m;
}

// Keeps the names in the order given, which matters when two of them match the same colour, and
// builds the dictionary before returning.
MaterialHolder Holder(std::initializer_list<const char*> names) {
    MaterialHolder holder;
    for (const char* n : names) holder.materialsList.push_back(Mat(n));
    holder.InitializeMaterialDictionary();
    return holder;
}

TEST(MaterialHolderTest, ANameHoldingTwoColourNamesServesTheEarlierColourOnly) {
    // Pink comes first in the text, yet Red gets the material: the order of the colours decides,
    // not the position in the name. Pink is then left without an entry, and asking for it returns
    // null and logs a line.
    MaterialHolder holder = Holder({"Car_Pink_Red"});
    ASSERT_NE(holder.FindMaterialByName(ColorEnum::Red), nullptr);
    EXPECT_EQ(holder.FindMaterialByName(ColorEnum::Red)->name, "Car_Pink_Red");
    const std::size_t mark = Engine::Log::Count();
    EXPECT_EQ(holder.FindMaterialByName(ColorEnum::Pink), nullptr);
    EXPECT_EQ(Engine::Log::Since(mark), (std::vector<std::string>{"Material Not Found With the color Pink"}));
}

TEST(MaterialHolderTest, ColourNamesAreMatchedCaseSensitively) {
    MaterialHolder holder = Holder({"car_red", "BLUE"});
    EXPECT_TRUE(holder.materialDictionary.empty());
}

TEST(MaterialHolderTest, TheLaterOfTwoMaterialsForAColourWins) {
    MaterialHolder holder = Holder({"Blue_Old", "Green", "Blue_New"});
    EXPECT_EQ(holder.FindMaterialByName(ColorEnum::Blue)->name, "Blue_New");
    EXPECT_EQ(holder.FindMaterialByName(ColorEnum::Green)->name, "Green");
    // Three materials but two keys, because Blue_New replaced Blue_Old under Blue.
    EXPECT_EQ(holder.materialDictionary.size(), 2u);
}

TEST(MaterialHolderTest, RebuildingReplacesTheOldLookup) {
    MaterialHolder holder = Holder({"Red"});
    holder.materialsList = {Mat("Yellow")};
    holder.InitializeMaterialDictionary();
    // The second build has to start from an empty dictionary; merging into the old one would leave
    // Red behind.
    EXPECT_EQ(holder.materialDictionary.count(ColorEnum::Red), 0u);
    EXPECT_EQ(holder.materialDictionary.count(ColorEnum::Yellow), 1u);
}

TEST(MaterialHolderTest, RandomMaterialsAreAShuffledPrefixOfACopy) {
    MaterialHolder holder = Holder({"Red", "Green", "Blue", "Yellow", "Orange"});
    const auto original = holder.materialsList;
    ASSERT_TRUE(holder.GetRandomMaterials(0).has_value());
    // A count of zero or below gives an empty selection that still has a value, unlike the missing
    // value returned when the holder's own list is empty.
    EXPECT_TRUE(holder.GetRandomMaterials(0)->empty());
    EXPECT_TRUE(holder.GetRandomMaterials(-3)->empty());
    EXPECT_EQ(holder.GetRandomMaterials(2)->size(), 2u);
    std::set<std::vector<std::shared_ptr<Engine::Material>>> orders;
    for (int i = 0; i < 20; ++i) {
        // Asking for 10 of 5 materials is allowed and yields all 5.
        auto all = *holder.GetRandomMaterials(10);
        ASSERT_EQ(all.size(), 5u);
        // This form of is_permutation needs the second range to be at least as long as the first,
        // which the size check above ensures. Shared pointers compare by address, so these are the
        // very same materials, not copies.
        EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), original.begin()));
        orders.insert(all);
    }
    // Five materials have 120 orders, so 20 identical shuffles in a row are practically
    // impossible.
    EXPECT_GT(orders.size(), 1u);
    EXPECT_EQ(holder.materialsList, original);
}

TEST(MaterialHolderTest, RandomMaterialsOfAnEmptyListAreNone) {
    MaterialHolder holder;
    const std::size_t mark = Engine::Log::Count();
    EXPECT_FALSE(holder.GetRandomMaterials(3).has_value());
    EXPECT_EQ(Engine::Log::Since(mark), (std::vector<std::string>{"Material list is empty!"}));
}

TEST(MaterialHolderTest, LoadsAsAnAssetWithInlineAndReferencedMaterials) {
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    std::string error;
    auto holder = world.Assets().Get<MaterialHolder>("materialholder/Cars", &error);
    ASSERT_NE(holder, nullptr) << error;
    ASSERT_EQ(holder->materialsList.size(), 7u);
    EXPECT_EQ(holder->materialsList[6]->name, "Car_Brown");
    EXPECT_EQ(holder->materialsList[0]->name, "Car_Red");
    holder->InitializeMaterialDictionary();
    EXPECT_EQ(holder->materialDictionary.size(), 7u);
    // Compares addresses: a second request returns the same holder, so a dictionary built through
    // one pointer is seen through the other.
    EXPECT_EQ(world.Assets().Get<MaterialHolder>("materialholder/Cars"), holder);
}

TEST(MaterialHolderTest, BadEntriesAreReportedWithTheirPlace) {
    Engine::World world;
    std::string error;
    // Accepted on its own first, so the failures below come from what each case changes.
    const nlohmann::json good = {{"name", "Red"}, {"color", "#FF0000"}};
    EXPECT_NE(world.Assets().Inline<MaterialHolder>(nlohmann::json{{"materialsList", {good}}}, &error), nullptr)
        << error;
    // The cases are a number in place of a material, a reference to an absent asset, a string in
    // place of the list, and an unknown field. Indices in the expected text count from zero. In
    // the JSON library a brace list becomes an object only if every element is a pair starting
    // with a string, so {good, 7} stays an array.
    const std::pair<nlohmann::json, const char*> cases[] = {
        {{{"materialsList", {good, 7}}}, "materialsList[1]"},
        {{{"materialsList", {{{"asset", "material/Nowhere"}}}}}, "materialsList[0]"},
        {{{"materialsList", "Red"}}, "materialsList"},
        {{{"materials", nlohmann::json::array()}}, "materials"},
    };
    for (const auto& [j, where] : cases) {
        EXPECT_EQ(world.Assets().Inline<MaterialHolder>(j, &error), nullptr) << j.dump();
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

}  // namespace
