// The game data reader: nesting up to its limit, and a line with the place for text it refuses,
// from a file or from memory alike.

#include "engine/serial/JsonReader.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using Engine::JsonReader;

// Nested(2) gives "[[]]". The brackets balance, so for one level or more the text is valid JSON
// and only its depth can get it refused.
std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

struct Refused {
    std::string text;
    std::string error;
};

TEST(JsonReaderTest, RefusesWhatIsNoDataFileWithOneLineSayingWhere) {
    const std::string tooDeep = "malformed JSON: nested more than 512 levels deep";
    // Nested(513) is one level past the limit, the smallest depth that must fail. In the second
    // case the brackets sit inside an object, so depth counts across objects and lists together.
    const Refused cases[] = {
        {Nested(513), tooDeep},
        {R"({"a": )" + Nested(100000) + "}", tooDeep},
        {"{\"format\": \"lumopark-scene\",\n  \"version\": 1e400}",
         "malformed JSON: number 1e400 at line 2, column 14 is beyond the range of a double"},
        {"[-1e999]", "malformed JSON: number -1e999 at line 1, column 2 is beyond the range of a double"},
        // A number of any length is shown by its start.
        {"[" + std::string(5000, '9') + "e9999]",
         "malformed JSON: number " + std::string(40, '9') + "... at line 1, column 2 is beyond the range of a double"},
        {"{\"a\": 1,\n}",
         "malformed JSON: [json.exception.parse_error.101] parse error at line 2, column 1: syntax error while "
         "parsing object key - unexpected '}'; expected string literal"},
        {"[1] [2]",
         "malformed JSON: [json.exception.parse_error.101] parse error at line 1, column 5: syntax error while "
         "parsing value - unexpected '['; expected end of input"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        // Starts as a number, so the null check below shows that a refused parse clears the output
        // instead of leaving the old value.
        nlohmann::json fromText = 1, fromStream = 1;
        std::string textError, streamError;
        EXPECT_FALSE(JsonReader::Parse(c.text, fromText, textError));
        EXPECT_EQ(textError, c.error);
        EXPECT_TRUE(fromText.is_null());
        // The stream must give the very same line and column as the string.
        std::istringstream in(c.text);
        EXPECT_FALSE(JsonReader::Parse(in, fromStream, streamError));
        EXPECT_EQ(streamError, c.error);
    }
}

TEST(JsonReaderTest, ReadsDataUpToTheNestingLimit) {
    // 512 levels pass where 513 are refused. The big integer is 2^64 - 1, the largest an unsigned
    // 64-bit field holds. 1e-400 is too small for a double and reads as 0, while 1e400, too large
    // for one, is an error.
    const std::pair<std::string, nlohmann::json> cases[] = {
        {R"({"name": "Car", "position": [1, -2.5, 1e300], "big": 18446744073709551615})",
         {{"name", "Car"}, {"position", {1, -2.5, 1e300}}, {"big", 18446744073709551615ull}}},
        {Nested(512), nlohmann::json::parse(Nested(512))},
        {"1e-400", 0.0},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        nlohmann::json out;
        std::string error;
        EXPECT_TRUE(JsonReader::Parse(text, out, error)) << error;
        EXPECT_EQ(out, expected);
        EXPECT_EQ(error, "");
    }
}

}  // namespace
