/*
 * Runs SettingsStore on real files: round trips, damaged input, failing writes, paths that are no
 * regular file, and a writer killed at work. Setters change only the values in memory; Flush, or
 * the end of the store's life, brings them to disk. That is why several tests put a store in an
 * inner block before another one opens the same file. Problems are checked through the log entries
 * added since logMark.
 */
#include "engine/store/SettingsStore.h"

#include "TestFiles.h"
#include "engine/log/Log.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the text byte for byte, which the comparisons with the damaged copies need.
// The folder must exist already, since a stream creates none.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("lumo-settings-" + std::to_string(getpid()) + "-" + info->name());
        // The folder is removed but not created. Tests can thus check that the store makes missing
        // folders, or that it writes nothing; the others create it themselves.
        fs::remove_all(dir);
        Engine::Log::SetEcho(false);
        logMark = Engine::Log::Count();
    }
    void TearDown() override {
        fs::remove_all(dir);
        Engine::Log::SetEcho(true);
    }
    // Returns the entries logged since logMark by taking that many from the end of the list. With
    // 100 entries held, a count of 105 and a mark of 103, two are new, so copying starts at index
    // 98. The min keeps the subtraction from wrapping below zero if the list holds fewer entries
    // than were logged.
    std::vector<Engine::LogEntry> NewLogEntries() const {
        const auto& all = Engine::Log::Entries();
        const std::size_t kept = all.size() - std::min(all.size(), Engine::Log::Count() - logMark);
        return {all.begin() + static_cast<std::ptrdiff_t>(kept), all.end()};
    }

    fs::path dir;
    std::size_t logMark = 0;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningInTheFileFormat) {
    // Neither folder exists yet, so saving has to create both.
    const fs::path file = dir / "nested" / "prefs.json";
    {
        // No Flush follows; the values reach the file when the store is destroyed at the end of
        // this block.
        Engine::SettingsStore store(file.string());
        store.SetInt("LVLPRGRS", 12);
        store.SetInt("TotalCoins", -40);
        store.SetString("LoadedLevels", "23,41,20");
    }
    Engine::SettingsStore reopened(file.string());
    EXPECT_EQ(reopened.Path(), file.string());
    EXPECT_EQ(reopened.GetInt("LVLPRGRS"), 12);
    EXPECT_EQ(reopened.GetInt("TotalCoins"), -40);
    EXPECT_EQ(reopened.GetString("LoadedLevels"), "23,41,20");
    EXPECT_EQ(reopened.ToJson(), nlohmann::json({{"LVLPRGRS", 12}, {"TotalCoins", -40}, {"LoadedLevels", "23,41,20"}}));

    // The raw file is checked as well, since a round trip alone would also pass if the layout
    // changed on both sides. Integers and strings are kept in separate objects.
    const auto doc = nlohmann::json::parse(ReadFileText(file));
    EXPECT_EQ(doc["format"], "lumopark-prefs");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["ints"], nlohmann::json({{"LVLPRGRS", 12}, {"TotalCoins", -40}}));
    EXPECT_EQ(doc["strings"], nlohmann::json({{"LoadedLevels", "23,41,20"}}));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_TRUE(NewLogEntries().empty());
}

TEST_F(SettingsStoreTest, MissingKeysReadAsDefaultsAndMemoryOnlyWritesNoFile) {
    Engine::SettingsStore store;
    EXPECT_TRUE(store.Path().empty());
    EXPECT_FALSE(store.HasKey("claim"));
    EXPECT_EQ(store.GetInt("claim"), 0);
    EXPECT_EQ(store.GetInt("LVLPRGRS", 1), 1);
    EXPECT_EQ(store.GetString("LoadedLevels"), "");
    EXPECT_EQ(store.GetString("LoadedLevels", "none"), "none");

    store.SetInt("claim", 1);
    EXPECT_TRUE(store.HasKey("claim"));
    EXPECT_EQ(store.GetInt("claim"), 1);
    // SetUp left no folder, so its absence shows that nothing was written.
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(SettingsStoreTest, AKeyHoldsOneTypeAndDeletesPersist) {
    const fs::path file = dir / "prefs.json";
    {
        Engine::SettingsStore store(file.string());
        // Setting a key with the other type replaces the old value. Reading it by its former type
        // then gives the fallback, as for a missing key.
        store.SetString("RoadLevel", "three");
        store.SetInt("RoadLevel", 3);
        EXPECT_EQ(store.GetString("RoadLevel", "gone"), "gone");
        store.SetInt("claim", 1);
        store.SetString("claim", "yes");
        EXPECT_EQ(store.GetInt("claim", -1), -1);
        store.SetInt("TotalCoins", 500);
        store.DeleteKey("TotalCoins");
    }
    {
        Engine::SettingsStore store(file.string());
        // The reopened store shows that the dropped types and the deleted key are gone from the
        // file too, not just from memory.
        EXPECT_EQ(store.ToJson(), nlohmann::json({{"RoadLevel", 3}, {"claim", "yes"}}));
        store.DeleteAll();
    }
    EXPECT_TRUE(Engine::SettingsStore(file.string()).ToJson().empty());
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideKeepingWhatCanBeRead) {
    const fs::path file = dir / "prefs.json";
    fs::create_directories(dir);
    // This parses as JSON, but three entries do not fit: TotalCoins is text among integers, big is
    // beyond 32 bits and claim is a number among strings. The other two must survive.
    const std::string damaged = R"({"format": "lumopark-prefs", "version": 1,
        "ints": {"LVLPRGRS": 7, "TotalCoins": "many", "big": 99999999999},
        "strings": {"LoadedLevels": "20,21", "claim": 1}})";
    WriteFile(file, damaged);

    Engine::SettingsStore store(file.string());

    const auto lines = NewLogEntries();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find(file.string()), std::string::npos);
    EXPECT_NE(lines[0].text.find("TotalCoins"), std::string::npos);
    // The copy set aside must hold the original bytes, including the entries that could not be
    // read.
    EXPECT_EQ(ReadFileText(file.string() + ".damaged"), damaged);
    EXPECT_EQ(store.ToJson(), nlohmann::json({{"LVLPRGRS", 7}, {"LoadedLevels", "20,21"}}));
    // The recovered entries are saved again straight away.
    EXPECT_EQ(Engine::SettingsStore(file.string()).GetInt("LVLPRGRS"), 7);
}

TEST_F(SettingsStoreTest, UnparsableOrForeignFilesStartEmpty) {
    const fs::path file = dir / "prefs.json";
    fs::create_directories(dir);
    // The three texts are JSON that breaks off, an empty file, and sound JSON with another format
    // name. In the last one "a" could be read, but must not be taken over.
    for (const std::string text : {"{\"ints\": {\"a\": 1", "", R"({"format": "other", "ints": {"a": 1}})"}) {
        WriteFile(file, text);
        logMark = Engine::Log::Count();
        Engine::SettingsStore store(file.string());
        EXPECT_EQ(NewLogEntries().size(), 1u) << text;
        EXPECT_TRUE(store.ToJson().empty()) << text;
        // With nothing recovered, no new file takes the place of the one moved aside.
        EXPECT_FALSE(fs::exists(file)) << text;
        EXPECT_EQ(ReadFileText(file.string() + ".damaged"), text);
        // Without this removal the next round's copy would get a numbered name instead of plain
        // ".damaged".
        fs::remove(file.string() + ".damaged");
    }
}

TEST_F(SettingsStoreTest, WriteFailureIsLoggedAndTheValueKept) {
    fs::create_directories(dir);
    // A regular file in the middle of the path makes the write fail whatever rights the user has,
    // which a read-only folder would not do for root.
    WriteFile(dir / "blocker", "a file where a folder should be");
    Engine::SettingsStore store((dir / "blocker" / "prefs.json").string());

    store.SetInt("TotalCoins", 500);
    store.Flush();
    // A failed write is reported once, not at every frame's flush, and tried again at the next change.
    store.Flush();
    store.SetInt("TotalCoins", 600);
    store.Flush();

    const auto lines = NewLogEntries();
    // Three flushes give two lines: the first and the third each follow a change, while the second
    // has nothing new to try.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(store.GetInt("TotalCoins"), 600);
}

TEST_F(SettingsStoreTest, ABurstOfChangesIsOneWriteAtTheFlush) {
    const fs::path file = dir / "prefs.json";
    fs::create_directories(dir);
    // The "strings" object is left out on purpose. The empty log at the end shows that a missing
    // section does not count as damage.
    WriteFile(file, R"({"format": "lumopark-prefs", "version": 1, "ints": {"LVLPRGRS": 4}})");
    const std::string before = ReadFileText(file);
    struct stat was {};
    ASSERT_EQ(::stat(file.c_str(), &was), 0);

    Engine::SettingsStore store(file.string());
    store.SetInt("LVLPRGRS", 5);
    // This key is set and deleted before the flush, so it must not show up in the file.
    store.SetInt("giftClaimed", 0);
    store.SetString("LoadedLevels", "20,21");
    store.DeleteKey("giftClaimed");
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(ReadFileText(file), before);

    store.Flush();
    EXPECT_FALSE(store.HasUnsavedChanges());
    struct stat now {};
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    // One rename put a new file in place.
    EXPECT_NE(now.st_ino, was.st_ino);
    EXPECT_EQ(Engine::SettingsStore(file.string()).ToJson(),
              nlohmann::json({{"LVLPRGRS", 5}, {"LoadedLevels", "20,21"}}));
    // A flush with nothing new writes nothing.
    store.Flush();
    // The inode number is compared because a replacement with equal text would be invisible in the
    // contents.
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, now.st_ino);
    EXPECT_TRUE(NewLogEntries().empty());
}

TEST_F(SettingsStoreTest, DamagedCopiesAreNumberedAndNoneOverwritten) {
    const fs::path file = dir / "prefs.json";
    fs::create_directories(dir);
    const std::vector<std::string> texts = {"first {", "second [", "third \"", "fourth"};
    // The first copy has no number, and counting then goes on from 2. Each round finds the copies
    // of the rounds before it still in place.
    const std::vector<std::string> names = {".damaged", ".damaged.2", ".damaged.3", ".damaged.4"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        WriteFile(file, texts[i]);
        logMark = Engine::Log::Count();
        Engine::SettingsStore store(file.string());
        const auto lines = NewLogEntries();
        ASSERT_EQ(lines.size(), 1u) << texts[i];
        EXPECT_NE(lines[0].text.find("moved it aside to " + file.string() + names[i]), std::string::npos)
            << lines[0].text;
    }
    // The copies are read only after the last round, so one overwritten by a later round would
    // show.
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(ReadFileText(file.string() + names[i]), texts[i]);
}

TEST_F(SettingsStoreTest, PathsThatAreNoRegularFileAreLeftAloneAndTheRunKeepsSettingsInMemory) {
    fs::create_directories(dir);
    const fs::path fifo = dir / "fifo.json";
    // Opening a pipe for reading blocks until a writer comes, and reading /dev/zero never ends.
    // The store has to look at the file type before it reads, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = dir / "zero.json";
    // Here the path itself is a link, and the expected kind is that of its target.
    fs::create_symlink("/dev/zero", zero);
    const fs::path folder = dir / "folder.json";
    fs::create_directories(folder);
    WriteFile(folder / "keep.txt", "a file of the player's");
    const struct {
        fs::path path;
        const char* kind;
    } cases[] = {{fifo, "a pipe"}, {zero, "a device"}, {folder, "a folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        logMark = Engine::Log::Count();
        {
            Engine::SettingsStore store(c.path.string());
            store.SetInt("LVLPRGRS", 3);
            store.Flush();
            EXPECT_EQ(store.GetInt("LVLPRGRS"), 3);
            // The store has dropped the path, so the flush above and the end of the store write
            // nowhere.
            EXPECT_EQ(store.Path(), "");
        }
        const auto lines = NewLogEntries();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, Engine::LogLevel::Warning);
        EXPECT_EQ(lines[0].text, "Settings file " + c.path.string() + " is " + c.kind +
                                     "; left it alone and keeping settings in memory only for this run");
        EXPECT_FALSE(fs::exists(c.path.string() + ".damaged"));
        EXPECT_FALSE(fs::exists(c.path.string() + ".tmp"));
    }
    // Checked after the stores are gone, so that saving on destruction is covered as well.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(zero));
    EXPECT_EQ(ReadFileText(folder / "keep.txt"), "a file of the player's");
}

TEST_F(SettingsStoreTest, DefaultPathFollowsTheDataFolderConvention) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // The optional tells an unset variable from an empty one. The text is copied because the
    // pointer from getenv may not stay valid once the environment changes.
    const std::optional<std::string> savedData = oldData ? std::optional<std::string>(oldData) : std::nullopt;
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    // The trailing slash must not turn into a double one in the result.
    setenv("XDG_DATA_HOME", "/data/home/", 1);
    EXPECT_EQ(Engine::SettingsStore::DefaultPath(), "/data/home/LumoPark/LumoPark/prefs.json");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Engine::SettingsStore::DefaultPath(), "/home/player/.local/share/LumoPark/LumoPark/prefs.json");

    setenv("HOME", savedHome.c_str(), 1);
    // The variable is unset at this point, so nothing needs doing if it was unset before the test.
    if (savedData) setenv("XDG_DATA_HOME", savedData->c_str(), 1);
}

// A forked child keeps flushing a rising number k and reports each finished flush through a pipe.
// The parent reads the reports, parses the file after each one, and finally kills the child and
// compares the file with the last report.
TEST_F(SettingsStoreTest, FileStaysWholeWhenTheWriterIsKilled) {
    const fs::path file = dir / "prefs.json";
    // A large entry makes a torn write easy to see.
    const std::string pad(64 * 1024, 'p');
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With the child's read end closed, the parent is the pipe's only reader. If the parent
        // ends early, the next write raises SIGPIPE, which stops the child.
        close(pipeFds[0]);
        Engine::SettingsStore store(file.string());
        store.SetString("pad", pad);
        for (int i = 1; i < 1000000000; ++i) {
            store.SetInt("k", i);
            store.Flush();
            // The number is sent only after Flush has returned, so each report stands for a
            // finished write. _exit leaves the forked copy without running the test program's
            // cleanup.
            if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
        }
        _exit(0);
    }
    // The parent must give up its write end, or the draining loop after the kill would wait
    // forever for the end of the pipe.
    close(pipeFds[1]);

    // Read every completed write while checking that the file on disk is always a whole one.
    auto checkWhole = [&](const std::string& text) {
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "torn file of " << text.size() << " bytes";
        EXPECT_EQ(doc["strings"]["pad"], pad);
    };
    int lastDone = 0;
    int polls = 0;
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        int done = 0;
        // The first read blocks until the child has finished a flush, so the file exists before it
        // is first opened.
        ASSERT_EQ(read(pipeFds[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
        lastDone = done;
        checkWhole(ReadFileText(file));
        ++polls;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // Stops after at least 30 writes and more than 300 ms, or after 10 seconds on a slow
        // machine.
        if ((lastDone >= 30 && elapsed > std::chrono::milliseconds(300)) || elapsed > std::chrono::seconds(10)) break;
    }
    // SIGKILL cannot be caught, so the child's store gets no chance to save on its way out.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    // Reports still waiting in the pipe are drained, so that lastDone becomes the last number the
    // child sent.
    int done = 0;
    while (read(pipeFds[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done)) lastDone = done;
    close(pipeFds[0]);

    checkWhole(ReadFileText(file));
    Engine::SettingsStore reopened(file.string());
    EXPECT_TRUE(NewLogEntries().empty());
    // The file holds the last reported flush, or the one that finished just before the kill.
    const int k = reopened.GetInt("k");
    // The kill can fall between a finished flush and its report. If 41 was reported last, the file
    // holds 41 or 42.
    EXPECT_GE(k, lastDone);
    EXPECT_LE(k, lastDone + 1);
    EXPECT_GT(polls, 0);
}

}  // namespace
