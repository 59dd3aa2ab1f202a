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

// Where a dialect's scripts are written differently from Creatures 3's.
struct LexOptions {
    // Creatures 1 and 2 macros separate their commands with commas.
    bool commasSeparate = false;
    // Creatures 1 and 2 write strings in square brackets ("dde: puts [text]"), taken as they stand; Creatures
    // 3 uses the brackets for byte strings.
    bool bracketText = false;
};

// Throws CaosError for an unterminated string or byte string, a bad escape or a number out of range.
std::vector<Token> Tokenise(const std::string& script, const LexOptions& options = {});

} // namespace Standin::Caos
