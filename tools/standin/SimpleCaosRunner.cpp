/*
 * Provides two script runners that need no simulated world, each handed out as a ScriptRunner by
 * its own factory. The first cuts the whole script into tokens, then walks them as pairs of
 * command and argument, adding to one reply until the tokens run out or the first error ends the
 * run. The second ignores the script and gives the same bytes each time. Neither changes any state
 * while running, so the order of scripts does not matter.
 */
#include "standin/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Standin {
namespace {

// The quotes are stripped from the text, so the flag alone tells the string "12" from the number
// 12.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a script into words and string literals ("..." with \" \\ and \n escapes). False for an
// unterminated string.
bool Tokenise(const std::string& script, std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < script.size()) {
        const char c = script[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
            ++i;
            continue;
        }
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < script.size()) {
                const char d = script[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // An escaped quote is consumed here and so never reaches the test that closes the
                // string. A character other than n stands for itself.
                if (d == '\\' && i < script.size()) {
                    const char e = script[i++];
                    token.text += e == 'n' ? '\n' : e;
                } else {
                    token.text += d;
                }
            }
            if (!closed) {
                return false;
            }
        } else {
            // Only white space ends a word, so a comma or quote inside one stays part of it:
            // outs"x" is a single word.
            while (i < script.size() && script[i] != ' ' && script[i] != '\t' && script[i] != '\r' &&
                   script[i] != '\n') {
                token.text += script[i++];
            }
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Tries an integer first, and the whole text must be used up: 12 stays 12, while 1.5 leaves ".5"
// over and is read again as a real, giving 1.500000. On false nothing was added to out.
bool FormatNumber(const std::string& text, std::string& out) {
    long long integer = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, integer);
    if (ec == std::errc() && ptr == end) {
        out += std::to_string(integer);
        return true;
    }
    double real = 0;
    auto [rptr, rec] = std::from_chars(text.data(), end, real);
    if (rec != std::errc() || rptr != end || !std::isfinite(real)) {
        return false;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, real, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
    return true;
}

class SimpleCaosRunner : public ScriptRunner {
public:
    ScriptResult Run(const std::string& script) override {
        std::vector<Token> tokens;
        if (!Tokenise(script, tokens)) {
            return {"Unterminated string", 1};
        }
        ScriptResult result;
        std::size_t i = 0;
        // Only an unquoted first word is skipped this way; a later "execute" is an unknown
        // command.
        if (!tokens.empty() && !tokens[0].quoted && Lower(tokens[0].text) == "execute") {
            ++i;
        }
        while (i < tokens.size()) {
            const std::string command = Lower(tokens[i].text);
            if (tokens[i].quoted) {
                // An error returns a fresh result, so output gathered by earlier commands is
                // dropped.
                return {"Expected a command, found a string", 1};
            }
            if (command == "outs") {
                if (i + 1 >= tokens.size() || !tokens[i + 1].quoted) {
                    return {"outs needs a string", 1};
                }
                result.reply += tokens[i + 1].text;
                i += 2;
            } else if (command == "outv") {
                if (i + 1 >= tokens.size() || tokens[i + 1].quoted ||
                    !FormatNumber(tokens[i + 1].text, result.reply)) {
                    return {"outv needs a number", 1};
                }
                i += 2;
            } else {
                return {"Unknown command: " + tokens[i].text, 1};
            }
        }
        return result;
    }
};

// The reply cycles through the alphabet: byte 25 is z and byte 26 is a again, so a lost or shifted
// byte shows up in a comparison.
class FixedReplyRunner : public ScriptRunner {
public:
    explicit FixedReplyRunner(std::size_t size) : reply_(size, '\0') {
        for (std::size_t i = 0; i < size; ++i) {
            reply_[i] = static_cast<char>('a' + i % 26);
        }
    }
    ScriptResult Run(const std::string&) override { return {reply_, 0}; }

private:
    std::string reply_;
};

} // namespace

std::unique_ptr<ScriptRunner> MakeSimpleCaosRunner() {
    return std::make_unique<SimpleCaosRunner>();
}

std::unique_ptr<ScriptRunner> MakeFixedReplyRunner(std::size_t size) {
    return std::make_unique<FixedReplyRunner>(size);
}

} // namespace Standin
