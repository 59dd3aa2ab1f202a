/*
 * Turns script text into a list of tokens in one pass from left to right, without looking at what
 * commands mean. Tokenise skips blanks and comments, then lets the first character choose the
 * form: quoted string, bracketed text, character literal, or a run up to the next blank that is
 * sorted into binary, integer, float or plain word. The position and the line number are shared by
 * the branches, so a branch that consumes text must advance the position and count the newlines it
 * passes. The first malformed piece throws a CaosError carrying a line number, and no partial list
 * is returned.
 */
#include "standin/caos/CaosLexer.h"

#include "standin/caos/CaosValue.h"

#include <charconv>
#include <cmath>

namespace Standin::Caos {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Shifts A to Z and leaves other bytes as they are, so the result does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LineText(int line) {
    return " (line " + std::to_string(line) + ")";
}

// A word that reads as a number: an optional "-", digits, at most one ".", at least one digit.
bool LooksNumeric(const std::string& word) {
    // Skips a leading minus. For "-" alone the loop then sees nothing and digit stays false, so a
    // lone minus is a word.
    std::size_t i = word[0] == '-' ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < word.size(); ++i) {
        if (word[i] >= '0' && word[i] <= '9') {
            digit = true;
        } else if (word[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Asking for a digit keeps "." and "-." as words, while ".5" and "5." count as numbers.
    // "1.2.3" and "1e5" have already failed in the loop.
    return digit;
}

} // namespace

std::vector<Token> Tokenise(const std::string& script, const LexOptions& options) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    int line = 1;
    // Stays true through leading blanks, so an indented "*" still starts a comment, while a "*"
    // after another token on the line is part of a word.
    bool lineStart = true;
    while (i < script.size()) {
        const char c = script[i];
        if (IsSpace(c) || (c == ',' && options.commasSeparate)) {
            if (c == '\n') {
                ++line;
                lineStart = true;
            }
            ++i;
            continue;
        }
        Token token;
        token.line = line;
        if (c == '*' && lineStart) {
            // Stops on the newline without consuming it, so that the main loop counts the line.
            while (i < script.size() && script[i] != '\n') {
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (c == '"') {
            token.kind = Token::Kind::String;
            ++i;
            bool closed = false;
            while (i < script.size()) {
                const char d = script[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A quoted string may run over several lines. Counting here keeps later tokens and
                // the escape error on the right line, while token.line stays at the opening quote.
                if (d == '\n') {
                    ++line;
                }
                if (d != '\\') {
                    token.text += d;
                    continue;
                }
                // A backslash as the last character leaves closed false, so it is reported as an
                // unterminated string.
                if (i >= script.size()) {
                    break;
                }
                const char e = script[i++];
                switch (e) {
                case 'n':
                    token.text += '\n';
                    break;
                case 't':
                    token.text += '\t';
                    break;
                case 'r':
                    token.text += '\r';
                    break;
                case '0':
                    token.text += '\0';
                    break;
                case '"':
                    token.text += '"';
                    break;
                case '\\':
                    token.text += '\\';
                    break;
                default:
                    throw CaosError("Unknown escape sequence \\" + std::string(1, e) + LineText(line));
                }
            }
            if (!closed) {
                throw CaosError("Unterminated string" + LineText(token.line));
            }
            tokens.push_back(std::move(token));
            continue;
        }
        // Must come before the byte string branch, which starts with the same character and would
        // otherwise take the text.
        if (c == '[' && options.bracketText) {
            const std::size_t close = script.find(']', i);
            if (close == std::string::npos) {
                throw CaosError("Unterminated [string]" + LineText(line));
            }
            token.kind = Token::Kind::String;
            // The text is copied without escapes and ends at the first "]", so it cannot contain
            // one. For "[text]" at position 0, close is 5 and the length is 5 - 0 - 1 = 4.
            token.text = script.substr(i + 1, close - i - 1);
            for (const char d : token.text) {
                line += d == '\n' ? 1 : 0;
            }
            i = close + 1;
            tokens.push_back(std::move(token));
            continue;
        }
        if (c == '[') {
            token.kind = Token::Kind::ByteString;
            const std::size_t close = script.find(']', i);
            if (close == std::string::npos) {
                throw CaosError("Unterminated byte string" + LineText(line));
            }
            const std::string inside = script.substr(i + 1, close - i - 1);
            std::size_t j = 0;
            while (j < inside.size()) {
                if (IsSpace(inside[j])) {
                    ++j;
                    continue;
                }
                int value = 0;
                const auto [end, ec] =
                    std::from_chars(inside.data() + j, inside.data() + inside.size(), value);
                const std::size_t used = static_cast<std::size_t>(end - (inside.data() + j));
                // The number must be followed by a blank or the end. "12 255" gives two bytes,
                // while "256", "-1", "12x" and "1,2" are refused.
                if (ec != std::errc() || used == 0 || value < 0 || value > 255 ||
                    (j + used < inside.size() && !IsSpace(inside[j + used]))) {
                    throw CaosError("Byte strings hold numbers from 0 to 255" + LineText(line));
                }
                token.bytes.push_back(value);
                j += used;
            }
            // Newlines are counted after the contents are read, so an error above names the line
            // of the opening bracket.
            for (std::size_t k = i; k < close; ++k) {
                line += script[k] == '\n' ? 1 : 0;
            }
            i = close + 1;
            tokens.push_back(std::move(token));
            continue;
        }
        // Looks two characters ahead for the closing quote. 'a' becomes 97, and the cast to
        // unsigned char keeps bytes above 127 positive. A quote that does not fit this form falls
        // through and begins a word.
        if (c == '\'' && i + 2 < script.size() && script[i + 2] == '\'') {
            token.kind = Token::Kind::Int;
            token.integer = static_cast<unsigned char>(script[i + 1]);
            i += 3;
            tokens.push_back(std::move(token));
            continue;
        }
        std::string word;
        // Only a blank or a separating comma ends the run, so quotes and brackets inside a word
        // belong to it.
        while (i < script.size() && !IsSpace(script[i]) && !(script[i] == ',' && options.commasSeparate)) {
            word += Lower(script[i++]);
        }
        // The size test keeps a lone "%" as a word. "%102" is a word too, because it holds a
        // character other than 0 and 1. The limit of 33 is the "%" and 32 digits.
        if (word.size() > 1 && word[0] == '%' && word.find_first_not_of("01", 1) == std::string::npos) {
            if (word.size() > 33) {
                throw CaosError("Binary number out of range" + LineText(line));
            }
            token.kind = Token::Kind::Int;
            // "%101" gives 5. With 32 digits the top bit becomes the sign, so 32 ones give -1.
            token.integer = static_cast<std::int32_t>(std::stoul(word.substr(1), nullptr, 2));
        } else if (LooksNumeric(word)) {
            if (word.find('.') == std::string::npos) {
                // Parsed wider than the token's integer, so that 2147483648 is read correctly and
                // then refused by the range test. Longer numbers fail through ec.
                long long value = 0;
                const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
                if (ec != std::errc() || end != word.data() + word.size() || value < INT32_MIN ||
                    value > INT32_MAX) {
                    throw CaosError("Integer out of range: " + word + LineText(line));
                }
                token.kind = Token::Kind::Int;
                token.integer = static_cast<std::int32_t>(value);
            } else {
                float value = 0;
                const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
                if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
                    throw CaosError("Float out of range: " + word + LineText(line));
                }
                token.kind = Token::Kind::Float;
                token.real = value;
            }
        } else {
            token.kind = Token::Kind::Word;
        }
        token.text = std::move(word);
        tokens.push_back(std::move(token));
    }
    return tokens;
}

} // namespace Standin::Caos
