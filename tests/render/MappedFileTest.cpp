/*
 * Checks that opening a file gives exactly its bytes, and that a failed open gives an error and no
 * bytes. Each case in the table uses a new MappedFile, over two files written first and removed at
 * the end.
 */
#include "render/MappedFile.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using Engine::MappedFile;

TEST(MappedFileTest, MapsAFilesBytesAndRefusesWhatIsNoReadableFile) {
    // The process id keeps runs at the same time from sharing files.
    const std::string folder = testing::TempDir() + "lumo-mapped-" + std::to_string(::getpid());
    const std::string words = folder + "-words", empty = folder + "-empty";
    // The length of 15 is given because the text would otherwise end at its zero byte, after 6
    // characters.
    std::ofstream(words, std::ios::binary) << std::string("glyphs\0and more", 15);
    std::ofstream(empty, std::ios::binary).flush();

    struct Case {
        const char* what;
        std::string path;
        bool opens;
        std::string bytes;
    };
    const Case cases[] = {
        {"a file's bytes, a zero among them", words, true, std::string("glyphs\0and more", 15)},
        {"an empty file maps to no bytes", empty, true, ""},
        {"a missing file", folder + "-missing", false, ""},
        {"a folder", testing::TempDir(), false, ""},
    };
    for (const Case& c : cases) {
        MappedFile file;
        std::string error;
        EXPECT_EQ(file.Open(c.path, error), c.opens) << c.what;
        EXPECT_EQ(error.empty(), c.opens) << c.what << ": " << error;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), c.bytes) << c.what;
    }
    std::remove(words.c_str());
    std::remove(empty.c_str());
}

}  // namespace
