#include "engine/assets/TableCache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

/// A table whose file is `<folder>/table.txt`, holding one word; counts its reads.
struct WordTable {
    // Static, because the cache makes the table objects itself and the test has no instance to
    // ask.
    static int reads;
    static std::string TableFile(const std::string& folder) { return folder + "/table.txt"; }
    // Has three outcomes: no file returns false without an error, an empty or "broken" file
    // returns false with one, and other text returns true.
    bool Read(const std::string& folder, std::string& error) {
        ++reads;
        word.clear();
        std::ifstream in(TableFile(folder));
        if (!in) return false;
        if (!(in >> word) || word == "broken") {
            word.clear();
            error = "no word";
            return false;
        }
        return true;
    }
    std::string word;
};
int WordTable::reads = 0;

TEST(TableCacheTest, AFoldersTableIsReadOnceWhileItsFileStaysTheSame) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumo-tables-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    Engine::TableCache<WordTable> tables;
    WordTable::reads = 0;

    struct Case {
        const char* written;  // the file's text before the look-ups, or null for no file
        bool read;
        const char* word;
        bool failed;  // whether an error is said
    };
    for (const Case c : {Case{nullptr, false, "", false}, Case{"coin", true, "coin", false},
                         Case{"broken", false, "", true}, Case{"buttons", true, "buttons", false}}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the first look-up.
        if (c.written) std::ofstream(WordTable::TableFile(folder)) << c.written;
        const int before = WordTable::reads;
        for (int lookUp = 0; lookUp < 3; ++lookUp) {
            const auto& entry = tables.Get(folder);
            EXPECT_EQ(entry.read, c.read) << (c.written ? c.written : "no file");
            EXPECT_EQ(entry.table.word, c.word);
            EXPECT_EQ(entry.error.empty(), !c.failed);
        }
        // Holds for the missing and the broken file as well: a failed read is remembered like a
        // good one.
        EXPECT_EQ(WordTable::reads, before + 1)
            << "three look-ups, one read, for " << (c.written ? c.written : "no file");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
