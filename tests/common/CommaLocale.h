// Switches the process to a locale whose decimal separator is a comma for the lifetime of the guard,
// so that tests show number reading and formatting never depend on the process locale.
#pragma once

#include <string>

namespace QuorlinTest {

class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // True when a comma-decimal locale is in effect. test.sh generates one into $LOCPATH and sets
    // QUORLIN_REQUIRE_COMMA_LOCALE=1, under which a missing locale fails the test instead of skipping.
    bool Active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

// Whether the comma locale must be present (set by test.sh).
bool CommaLocaleRequired();

} // namespace QuorlinTest

// Use at the top of a test body: runs the rest of the test under the comma locale, or skips (fails
// when required) when none is installed.
#define QUORLIN_UNDER_COMMA_LOCALE()                                                                         \
    ::QuorlinTest::CommaLocale quorlinCommaLocale_;                                                          \
    if (!quorlinCommaLocale_.Active()) {                                                                     \
        if (::QuorlinTest::CommaLocaleRequired())                                                            \
            FAIL() << "no comma-decimal locale is installed";                                                \
        GTEST_SKIP() << "no comma-decimal locale is installed";                                              \
    }
