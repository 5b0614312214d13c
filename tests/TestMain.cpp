// The main of every test program: the suite's own start-up, then GoogleTest.

#include "TestSetup.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    SetUpTestProgram();
    return RUN_ALL_TESTS();
}
