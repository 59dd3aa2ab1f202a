// The default entry point of the test programs. It sits alone in its file of the shared test library,
// so a test program that brings its own main (the GUI tests start the toolkit first) replaces it.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
