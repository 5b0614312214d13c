// Start-up work in parts: each part runs once, whatever the calls, and the whole runs what is left
// in order.

#include "engine/setup/OnceParts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string ran;

TEST(OnceParts, EachPartRunsOnceWhateverTheCalls) {
    struct Case {
        std::vector<int> calls;
        bool thenAll;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{}, true, "abc"},     {{0, 1, 2}, false, "abc"}, {{0, 0, 1, 1, 2, 2}, true, "abc"},
        {{2, 0}, true, "cab"}, {{-1, 3, 1}, true, "bac"},
    };
    for (const Case& c : cases) {
        ran.clear();
        Engine::OnceParts<3> parts{{[] { ran += 'a'; }, [] { ran += 'b'; }, [] { ran += 'c'; }}};
        for (int part : c.calls) parts.Run(part);
        if (c.thenAll) parts.RunAll();
        parts.RunAll();
        EXPECT_EQ(ran, c.expected) << c.expected;
    }
}

}  // namespace
