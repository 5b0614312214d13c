/*
 * Runs SettingsStore over an in-memory backend whose contents and failures the test controls. The
 * store takes ownership of the backend, but the backend only refers to the fixture's Shelf, so a
 * test can inspect the entries, inject errors and open a second store on the same data. What the
 * store reports is read from the log, as the lines added since logMark.
 */
#include "engine/log/Log.h"
#include "engine/store/SettingsBackend.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// What a backend holds, shared with the test after the store took the backend.
struct Shelf {
    std::map<std::string, std::string> entries;
    // Entries moved out by SetAside, under the key they had before.
    std::map<std::string, std::string> aside;
    // Empty means success. Other text makes the matching call fail with it until the test clears
    // it; writeError stops both Write and Remove.
    std::string readError, writeError, asideError;
    // Counts successful Write calls only, not removals or refused writes.
    int writes = 0;
};

/// A backend over a Shelf, failing on demand like a full or locked browser storage.
class ShelfBackend : public Engine::SettingsBackend {
public:
    explicit ShelfBackend(Shelf& shelf) : shelf(shelf) {}
    // The error is assigned first, so a successful read also clears what the caller passed in. On
    // failure the caller's entries stay untouched.
    bool ReadAll(std::map<std::string, std::string>& entries, std::string& error) override {
        error = shelf.readError;
        if (!error.empty()) return false;
        entries = shelf.entries;
        return true;
    }
    std::string Write(const std::string& key, const std::string& text) override {
        if (!shelf.writeError.empty()) return shelf.writeError;
        ++shelf.writes;
        shelf.entries[key] = text;
        return "";
    }
    std::string Remove(const std::string& key) override {
        if (!shelf.writeError.empty()) return shelf.writeError;
        shelf.entries.erase(key);
        return "";
    }
    // The text has to be copied before the erase. at() throws for an unknown key, so only a key
    // that is on the shelf may be passed.
    std::string SetAside(const std::string& key) override {
        if (!shelf.asideError.empty()) return shelf.asideError;
        shelf.aside[key] = shelf.entries.at(key);
        shelf.entries.erase(key);
        return "";
    }
    std::string Describe() const override { return "the shelf"; }
    std::string DescribeAside() const override { return "the shelf's attic"; }

private:
    // The shelf must outlive the store that owns this backend. It does here: the shelf is a
    // fixture member, while the stores are locals of the test bodies.
    Shelf& shelf;
};

class SettingsStoreBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        logMark = Engine::Log::Count();
    }
    void TearDown() override { Engine::Log::SetEcho(true); }

    // Each call pairs a new store with a new backend over the same shelf, so a second call acts
    // like a restart of the program.
    std::unique_ptr<Engine::SettingsStore> Open() {
        auto store = std::make_unique<Engine::SettingsStore>();
        store->Open(std::make_unique<ShelfBackend>(shelf));
        return store;
    }
    std::vector<std::string> NewLines() const { return Engine::Log::Since(logMark); }

    Shelf shelf;
    std::size_t logMark = 0;
};

TEST_F(SettingsStoreBackendTest, EachChangeWritesOneJsonEntryThatTheNextOpenReads) {
    {
        auto store = Open();
        store->SetInt("LVLPRGRS", 2);
        store->SetInt("TotalCoins", -40);
        store->SetString("LoadedLevels", "23,41,20");
        store->SetString("claim", "say \"hi\"");
        // Four setters give four writes without any Flush: over a backend, each change is written
        // at once.
        EXPECT_EQ(shelf.writes, 4);
        EXPECT_TRUE(store->Path().empty());
    }
    // Each entry is JSON text, which is how the type survives: the number 2 is stored as 2, while
    // a string carries its own quotes and has inner ones escaped.
    EXPECT_EQ(shelf.entries, (std::map<std::string, std::string>{{"LVLPRGRS", "2"},
                                                                 {"TotalCoins", "-40"},
                                                                 {"LoadedLevels", "\"23,41,20\""},
                                                                 {"claim", "\"say \\\"hi\\\"\""}}));
    auto reopened = Open();
    EXPECT_EQ(
        reopened->ToJson(),
        nlohmann::json({{"LVLPRGRS", 2}, {"TotalCoins", -40}, {"LoadedLevels", "23,41,20"}, {"claim", "say \"hi\""}}));
    EXPECT_TRUE(NewLines().empty());
}

TEST_F(SettingsStoreBackendTest, ChangingTypeDeletingAndClearingReachTheBackend) {
    auto store = Open();
    store->SetInt("claim", 1);
    store->SetString("claim", "1");
    EXPECT_EQ(shelf.entries.at("claim"), "\"1\"");
    // The key now holds the string "1". GetInt does not convert it and returns the fallback 7.
    EXPECT_EQ(store->GetInt("claim", 7), 7);
    store->SetInt("RoadLevel", 3);
    store->DeleteKey("claim");
    store->DeleteKey("never there");
    EXPECT_EQ(shelf.entries, (std::map<std::string, std::string>{{"RoadLevel", "3"}}));
    store->SetInt("TotalCoins", 500);
    store->DeleteAll();
    EXPECT_TRUE(shelf.entries.empty());
    EXPECT_FALSE(store->HasKey("TotalCoins"));
}

TEST_F(SettingsStoreBackendTest, DamagedEntriesAreSetAsideOnOneLineAndTheRestKept) {
    struct Case {
        std::string text;
        std::string problem;
    };
    // The two long numbers lie just outside the 32-bit range of -2147483648 to 2147483647. The
    // Edge entry below holds the lower limit itself and must be kept.
    const std::vector<Case> cases = {
        {"{oops", "TotalCoins is not valid JSON"},
        {"", "TotalCoins is not valid JSON"},
        {"2.5", "TotalCoins is neither a 32-bit integer nor a string"},
        {"2147483648", "TotalCoins is neither a 32-bit integer nor a string"},
        {"-2147483649", "TotalCoins is neither a 32-bit integer nor a string"},
        {"true", "TotalCoins is neither a 32-bit integer nor a string"},
        {"[1]", "TotalCoins is neither a 32-bit integer nor a string"},
        {"null", "TotalCoins is neither a 32-bit integer nor a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh shelf and log mark for each row keep the entries set aside and the lines logged
        // by earlier rows out of the comparison.
        shelf = Shelf{};
        shelf.entries = {{"LVLPRGRS", "3"}, {"TotalCoins", c.text}, {"Edge", "-2147483648"}};
        logMark = Engine::Log::Count();
        auto store = Open();
        // The limit is written as a subtraction because 2147483648 does not fit an int, so
        // negating that literal would give a wider type.
        EXPECT_EQ(store->ToJson(), nlohmann::json({{"LVLPRGRS", 3}, {"Edge", -2147483647 - 1}}));
        EXPECT_EQ(shelf.aside, (std::map<std::string, std::string>{{"TotalCoins", c.text}}));
        EXPECT_EQ(shelf.entries.count("TotalCoins"), 0u);
        EXPECT_EQ(NewLines(), std::vector<std::string>{"Settings in the shelf are damaged (" + c.problem +
                                                       "); moved the entry aside to the shelf's attic; keeping the "
                                                       "entries that could be read"});
        EXPECT_EQ(Engine::Log::Entries().back().level, Engine::LogLevel::Warning);
    }
}

TEST_F(SettingsStoreBackendTest, AllDamagedOrUnmovableEntriesSayWhatWasLeft) {
    // Four bad entries exceed the three that a message names: a, b and c are listed in key order
    // and d becomes "and 1 more".
    shelf.entries = {{"a", "x"}, {"b", "y"}, {"c", "z"}, {"d", "w"}};
    shelf.asideError = "storage is locked";
    auto store = Open();
    EXPECT_TRUE(store->ToJson().empty());
    EXPECT_EQ(NewLines(), std::vector<std::string>{
                              "Settings in the shelf are damaged (a is not valid JSON, b is not valid JSON, c is not "
                              "valid JSON and 1 more); could not move aside to the shelf's attic (a: storage is "
                              "locked, b: storage is locked, c: storage is locked and 1 more); starting with no "
                              "saved settings"});
}

TEST_F(SettingsStoreBackendTest, AnUnreadableOrFullBackendIsReportedAndPlayGoesOnInMemory) {
    shelf.readError = "access denied";
    auto store = Open();
    EXPECT_EQ(NewLines(), std::vector<std::string>{
                              "Settings in the shelf cannot be read (access denied); starting with no saved settings"});

    shelf.readError.clear();
    shelf.writeError = "quota exceeded";
    logMark = Engine::Log::Count();
    // The store opened without settings, yet still tries the backend at each change. The two sets
    // and the delete therefore log three equal lines, and the last value stays readable from
    // memory.
    store->SetInt("LVLPRGRS", 4);
    store->DeleteKey("LVLPRGRS");
    store->SetString("LoadedLevels", "20");
    EXPECT_EQ(store->GetString("LoadedLevels"), "20");
    EXPECT_EQ(NewLines(), std::vector<std::string>(3, "Could not save settings to the shelf: quota exceeded"));
    EXPECT_EQ(Engine::Log::Entries().back().level, Engine::LogLevel::Error);
}

TEST_F(SettingsStoreBackendTest, OpeningAFileAfterABackendStopsWritingToTheBackend) {
    auto store = Open();
    store->SetInt("LVLPRGRS", 2);
    // An empty path replaces the backend with memory only, so the 9 set next never reaches the
    // shelf, which keeps its 2.
    store->Open(std::string());
    store->SetInt("LVLPRGRS", 9);
    EXPECT_EQ(shelf.entries.at("LVLPRGRS"), "2");
    // A null backend is accepted too and also leaves the store in memory, so the write count stays
    // at 1.
    store->Open(std::unique_ptr<Engine::SettingsBackend>());
    store->SetInt("TotalCoins", 1);
    EXPECT_EQ(shelf.entries.count("TotalCoins"), 0u);
    EXPECT_EQ(shelf.writes, 1);
}

}  // namespace
