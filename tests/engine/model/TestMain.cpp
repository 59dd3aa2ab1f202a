// The entry of the engine test program. Weak, so that a shared entry linked into every test program
// takes its place without a clash.
#include <gtest/gtest.h>

__attribute__((weak)) int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
