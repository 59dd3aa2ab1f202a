/*
 * Counts a macro's commands from its text alone, before anything runs, so that a refused macro
 * leaves the world untouched. A macro within the limit goes to RunMacro, and its reply is cut to
 * the byte limit afterwards.
 */
#include "standin/classic/c1/C1Macro.h"

#include <charconv>
#include <vector>

namespace Standin::Classic {
namespace {

// Adds or multiplies but stops at the largest value, since nested repeats could otherwise wrap
// round to a small count and pass the limit.
std::uint64_t Capped(std::uint64_t a, std::uint64_t b, bool multiply) {
    constexpr std::uint64_t most = UINT64_MAX;
    if (multiply)
        return a != 0 && b > most / a ? most : a * b;
    return b > most - a ? most : a + b;
}

} // namespace

std::uint64_t C1CommandCount(std::string_view macro) {
    std::vector<std::uint64_t> repeats{1};
    std::uint64_t count = 0;
    int depth = 0;
    std::size_t start = 0;
    auto command = [&](std::string_view text) {
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos)
            return;
        text.remove_prefix(first);
        // Counted before the stack changes, so "reps" counts at the outer rate and "repe" at the
        // inner one: "reps 3,a,repe" gives 1 + 3 + 3 = 7.
        count = Capped(count, repeats.back(), false);
        if (text.substr(0, 5) == "reps ") {
            std::uint64_t times = 1;
            const std::string_view digits = text.substr(5);
            if (std::from_chars(digits.data(), digits.data() + digits.size(), times).ec != std::errc())
                times = 1;
            repeats.push_back(Capped(repeats.back(), times, true));
        } else if (text.substr(0, 4) == "repe" && repeats.size() > 1) {
            // The bottom entry stays, so a stray "repe" cannot empty the stack.
            repeats.pop_back();
        }
    };
    for (std::size_t i = 0; i < macro.size(); ++i) {
        if (macro[i] == '[')
            ++depth;
        else if (macro[i] == ']' && depth > 0)
            --depth;
        else if ((macro[i] == ',' || macro[i] == '\n') && depth == 0) {
            command(macro.substr(start, i - start));
            start = i + 1;
        }
    }
    command(macro.substr(start));
    return count;
}

MacroOutcome RunC1Macro(const std::string& macro, const Dialect& dialect, World& world) {
    if (C1CommandCount(macro) > kC1MaxCommands)
        return {MacroOutcome::Kind::Failed, "Macro has more than 100000 commands"};
    MacroOutcome outcome = RunMacro(macro, dialect, world);
    if (outcome.reply.size() > kC1MaxReplyBytes)
        outcome.reply.resize(kC1MaxReplyBytes);
    return outcome;
}

} // namespace Standin::Classic
