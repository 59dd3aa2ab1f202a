#pragma once
// Splits a Creatures 3 CAOS script into tokens: words (lower-cased, since CAOS ignores case), integers
// (decimal, %binary and 'c' character literals), floats, quoted strings with their escapes and byte
// strings in square brackets. Lines starting with "*" are comments.

#include <cstdint>
#include <string>
#include <vector>

namespace Standin::Caos {

struct Token {
    enum class Kind { Word, Int, Float, String, ByteString };
    Kind kind = Kind::Word;
    std::string text;                // the word (lower-case) or the string's bytes
    std::int32_t integer = 0;        // Int
    float real = 0.0f;               // Float
    std::vector<std::int32_t> bytes; // ByteString
    int line = 1;
};

// Throws CaosError for an unterminated string or byte string, a bad escape or a number out of range.
std::vector<Token> Tokenise(const std::string& script);

} // namespace Standin::Caos
