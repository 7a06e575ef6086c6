// SPDX-License-Identifier: MIT
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Take the C locale from the environment, as QApplication does on Linux.
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
