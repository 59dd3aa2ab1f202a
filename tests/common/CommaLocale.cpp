/*
 * Saves the process locale, tries several names until one really yields a decimal comma, and
 * restores the saved locale at the end or when none fits.
 */
#include "common/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace QuorlinTest {

CommaLocale::CommaLocale() {
    // A later setlocale call may overwrite the returned string, so it is copied.
    if (const char* current = std::setlocale(LC_ALL, nullptr))
        previous_ = current;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            const std::lconv* conv = std::localeconv();
            if (conv != nullptr && std::strcmp(conv->decimal_point, ",") == 0) {
                active_ = true;
                return;
            }
        }
    }
    std::setlocale(LC_ALL, previous_.empty() ? "C" : previous_.c_str());
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, previous_.empty() ? "C" : previous_.c_str());
}

bool CommaLocaleRequired() {
    const char* value = std::getenv("QUORLIN_REQUIRE_COMMA_LOCALE");
    // Only the exact value "1" counts; "true" does not.
    return value != nullptr && std::strcmp(value, "1") == 0;
}

} // namespace QuorlinTest
