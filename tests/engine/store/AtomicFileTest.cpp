/*
 * Writes real files in a temporary folder and checks what is left on disk: the text, the
 * permission bits, symbolic links and the temporary file. Both tests walk a table in which each
 * row names a path, calls Write once and compares the returned text, where an empty string means
 * success. The rows share one folder per test, so each uses a file name of its own.
 */
#include "engine/store/AtomicFile.h"

#include "TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The mask drops the file type bits from st_mode, so the result compares directly with values such
// as 0600. stat follows links and reports the target's mode.
mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("lumo-atomic-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AtomicFileTest, ReplacesTheTextKeepingModeAndLinksAndLeavesNoTemporaryFile) {
    // The mask can be read only by setting one, so it is put back at once. With a mask of 022 a
    // new file is expected to get 0666 & ~022 = 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const struct {
        const char* name;
        int oldMode;  // -1: no file before
        bool throughLink;
        mode_t expected;
    } cases[] = {
        {"new.json", -1, false, static_cast<mode_t>(0666 & ~mask)},
        {"private.json", 0600, false, 0600},
        {"shared.json", 0664, false, 0664},
        {"linked.json", 0640, true, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        if (c.oldMode >= 0) {
            std::ofstream(file) << "old text";
            fs::permissions(file, static_cast<fs::perms>(c.oldMode));
        }
        fs::path written = file;
        if (c.throughLink) {
            written = dir / ("link-to-" + std::string(c.name));
            // The link holds the bare file name, which resolves from the link's own folder. The
            // same relative text must still be there after the write.
            fs::create_symlink(file.filename(), written);
        }
        EXPECT_EQ(Engine::AtomicFile::Write(written.string(), "new text"), "");
        EXPECT_EQ(ReadFileText(file), "new text");
        EXPECT_EQ(ModeOf(file), c.expected);
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
        if (c.throughLink) {
            EXPECT_TRUE(fs::is_symlink(written));
            EXPECT_EQ(fs::read_symlink(written), file.filename());
        }
    }
}

TEST_F(AtomicFileTest, AFailedWriteSaysWhyAndLeavesWhatWasThere) {
    fs::create_directories(dir / "folder.json");
    // The folder "nowhere" is never created, so this link cannot be resolved.
    fs::create_symlink(dir / "nowhere" / "gone.json", dir / "dangling.json");
    const struct {
        fs::path path;
        std::string error;
    } cases[] = {
        {dir / "folder.json", (dir / "folder.json").string() + " is not a regular file"},
        {dir / "missing" / "prefs.json",
         "cannot create " + (dir / "missing" / "prefs.json").string() + ".tmp: No such file or directory"},
        {dir / "dangling.json",
         "cannot follow the link " + (dir / "dangling.json").string() + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(Engine::AtomicFile::Write(c.path.string(), "text"), c.error);
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
}

}  // namespace
