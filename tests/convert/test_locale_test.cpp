// SPDX-License-Identifier: MIT
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>

namespace {

// The comma-locale run is worthless if the locale did not take effect (for
// instance because it is not generated on this machine), so it checks itself.
TEST(TestLocale, CommaLocaleIsActiveWhenExpected) {
    const char* expected = std::getenv("GRADIX_EXPECT_COMMA_LOCALE");
    if (expected == nullptr || std::string_view(expected) != "1") {
        GTEST_SKIP() << "not the comma-locale run";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",")
        << "the decimal-comma locale is not available; generate ru_RU.UTF-8";
}

} // namespace
