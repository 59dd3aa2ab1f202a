/*
 * Runs a script made only of "dde: puts [text]" and "dde: putv number", without a World or a
 * Machine. One position moves through the text as the helpers read words, and the output is joined
 * with no separators. The first error returns at once and drops the output so far.
 */
#include "standin/classic/ClassicServer.h"

#include <cctype>
#include <charconv>

namespace Standin::Classic {
namespace {

void SkipSpace(const std::string& script, std::size_t& at) {
    // std::isspace is undefined for negative values, hence the cast to unsigned char.
    while (at < script.size() && std::isspace(static_cast<unsigned char>(script[at])) != 0) {
        ++at;
    }
}

std::string Word(const std::string& script, std::size_t& at) {
    SkipSpace(script, at);
    const std::size_t start = at;
    while (at < script.size() && std::isspace(static_cast<unsigned char>(script[at])) == 0) {
        ++at;
    }
    // An empty word means that the script has ended.
    return script.substr(start, at - start);
}

ScriptOutcome Failure(const std::string& text) {
    return ScriptOutcome{false, text};
}

} // namespace

ScriptOutcome RunClassicScript(const std::string& script) {
    ScriptOutcome outcome;
    std::size_t at = 0;
    for (;;) {
        const std::string command = Word(script, at);
        if (command.empty()) {
            return outcome;
        }
        // Creatures 1 and 2 write their output through the "dde:" commands only.
        if (command != "dde:") {
            return Failure("Unknown command " + command);
        }
        const std::string what = Word(script, at);
        if (what == "puts") {
            SkipSpace(script, at);
            if (at >= script.size() || script[at] != '[') {
                return Failure("puts needs a [string]");
            }
            // The first closing bracket ends the text: for [a b] it is 4 past the opening one,
            // which leaves the 3 characters between.
            const std::size_t close = script.find(']', at + 1);
            if (close == std::string::npos) {
                return Failure("Unterminated [string]");
            }
            outcome.output += script.substr(at + 1, close - at - 1);
            at = close + 1;
        } else if (what == "putv") {
            const std::string number = Word(script, at);
            long long value = 0;
            const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
            // from_chars stops at the first character that does not fit, so comparing result.ptr
            // with the end is what rejects "12x".
            if (number.empty() || result.ec != std::errc() || result.ptr != number.data() + number.size()) {
                return Failure("putv needs a number");
            }
            outcome.output += std::to_string(value);
        } else {
            return Failure("Unknown command dde: " + what);
        }
    }
}

} // namespace Standin::Classic
