/*
 * Exercises loading a scene list from JSON and looking scenes up by path, index and file. The
 * fixture gives each test a fresh temporary directory, Write puts the list text there as
 * list.json, and Load returns its error messages, with an empty result meaning success.
 */
#include "engine/scene/SceneList.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneListTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumo-list-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and pattern holds
        // the real directory name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& text) {
        const std::string file = dir + "/list.json";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is handed to Load.
        std::ofstream(file) << text;
        return file;
    }

    std::string dir;
};

TEST_F(SceneListTest, ReadsBuildIndicesPathsAndFiles) {
    SceneList list;
    EXPECT_THAT(list.Load(Write(R"({"format": "lumopark-scene-list", "version": 1, "scenes": [
        {"path": "Assets/Lumo/Scenes/Loader", "file": "scenes/Loader.json"},
        {"path": "Assets/Map/Map", "file": "scenes/Map.json"}]})")),
                IsEmpty());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetBuildIndexByScenePath("Assets/Map/Map"), 1);
    // The leading part of a listed path is no match; the whole path has to be equal.
    EXPECT_EQ(list.GetBuildIndexByScenePath("Assets/Map"), -1);
    EXPECT_EQ(list.At(0)->file, "scenes/Loader.json");
    // The file is matched relative to the directory in the second argument and after ".." is
    // resolved: scenes/../scenes/Map.json becomes scenes/Map.json, index 1.
    EXPECT_EQ(list.IndexOfFile(dir + "/scenes/../scenes/Map.json", dir), 1);
    EXPECT_EQ(list.IndexOfFile(dir + "/scenes/Other.json", dir), -1);
}

TEST_F(SceneListTest, ABadListIsReportedAndLeavesNoScenes) {
    // Each text pairs with the start of its message, so the JSON parser's own wording after
    // "malformed JSON: " is left open. In the last case entry 0 is complete and entry 1 lacks its
    // file, yet entry 0 is dropped too.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"format": "lumopark-scene-list", "version": 1, "scenes": [)", "list.json: malformed JSON: "},
        {R"({"format": 1, "version": 1, "scenes": []})", "list.json: format: expected \"lumopark-scene-list\""},
        {R"({"format": "lumopark-scene-list", "version": "1", "scenes": []})",
         "list.json: version: only version 1 is known"},
        {R"({"format": "lumopark-scene-list", "version": 1, "scenes": {}})",
         "list.json: scenes: missing or not a list"},
        {R"({"format": "lumopark-scene-list", "version": 1, "scenes": [{"path": "A", "file": "a.json"}, {"path": "B"}]})",
         "list.json: scenes[1]: needs \"path\" and \"file\" strings"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        SceneList list;
        // An entry from before the load shows that a failed load empties the list instead of
        // keeping the old scenes.
        list.Set({{"Old", "old.json"}});
        auto errors = list.Load(Write(text));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], ::testing::StartsWith(error));
        EXPECT_EQ(list.Count(), 0);
    }
    SceneList missing;
    EXPECT_THAT(missing.Load(dir + "/absent.json"),
                ElementsAre("absent.json: cannot read scene list " + dir + "/absent.json"));
}

}  // namespace
}  // namespace Engine
