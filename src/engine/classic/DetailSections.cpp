// Framing and parsers of the Creatures 1 and 2 monitor sections.

#include "engine/classic/DetailSections.h"
#include "engine/classic/ClassicFields.h"
#include "engine/classic/EventStream.h"
#include "engine/classic/SeparatorScan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace C2Details {

namespace {

// A section is one block of bytes closed by a bar. The emptiness test comes first because `back()`
// needs at least one byte; NUL and carriage return are refused anywhere in the text.
bool SectionFramingValid(std::string_view text) {
    return !text.empty() && text.size() <= MaxSectionBytes && text.find('\0') == std::string_view::npos &&
           text.find('\r') == std::string_view::npos && text.back() == '|';
}

// Both bounds are inclusive and 64 bits wide, so callers can pass the limits of the 32-bit range
// itself. `value` is written only on success, which lets a caller preset a default.
bool ReadNumber(std::string_view field, std::int32_t& value, std::int64_t low, std::int64_t high) {
    const auto parsed = ParseDecimalInt(field);
    if (!parsed || *parsed < low || *parsed > high)
        return false;
    value = *parsed;
    return true;
}

constexpr std::int64_t IntMin = -2147483648LL;
constexpr std::int64_t IntMax = 2147483647LL;

// One dendrite line: nine "|"-separated whole decimal numbers, each in its range, read in one pass over
// the bytes (a dendrite section holds thousands of them). Any other byte, a missing or extra field, or a
// value out of range fails, as it fails ReadNumber.
struct DendriteRange {
    // Both ends are inclusive.
    std::int64_t low;
    std::int64_t high;
};
// The order is that of the fields on the line, which FillDendrite relies on when it assigns by
// index. The first two ranges reach down to -1 because a dendrite may have no source.
constexpr DendriteRange kDendriteRanges[9] = {{-1, 255}, {-1, 4095}, {0, 255}, {0, 255}, {0, IntMax},
                                              {0, 255},  {0, 255},   {0, 255}, {0, 255}};

// The nine values of a dendrite line, each already in its range, into the record; the source lobe and
// neuron are both absent (-1) or both present.
bool FillDendrite(const std::int32_t (&values)[9], DendriteRecord& record) {
    // A line that starts "-1|-1|" has no source and passes; "-1|7|" or "3|-1|" names half a source
    // and is refused before the record is touched.
    if ((values[0] == -1) != (values[1] == -1))
        return false;
    record.sourceLobe = values[0];
    record.sourceNeuron = values[1];
    record.anchorColumn = values[2];
    record.anchorRow = values[3];
    record.proximity = values[4];
    record.strength = values[5];
    record.shortTermWeight = values[6];
    record.longTermWeight = values[7];
    record.susceptibility = values[8];
    return true;
}

bool ReadDendriteLine(std::string_view line, DendriteRecord& record) {
    const auto& ranges = kDendriteRanges;
    std::int32_t values[9] = {};
    std::size_t at = 0;
    for (std::size_t field = 0; field < 9; ++field) {
        const bool negative = at < line.size() && line[at] == '-';
        if (negative)
            ++at;
        const std::size_t digits = at;
        std::int64_t magnitude = 0;
        for (; at < line.size(); ++at) {
            // The subtraction is unsigned, so a byte below '0' wraps to a huge number and the
            // single comparison with 9 rejects bytes on both sides of the digits.
            const unsigned digit = static_cast<unsigned char>(line[at]) - static_cast<unsigned>('0');
            if (digit > 9)
                break;
            magnitude = magnitude * 10 + digit;
            // Stopping here keeps a long run of digits from overflowing the 64-bit sum. The
            // field's own range is tested further down, after the sign is applied.
            if (magnitude > IntMax + 1)
                return false;
        }
        // No digit was read: the field is empty, holds a lone minus sign or starts with some other
        // byte.
        if (at == digits)
            return false;
        // The first eight fields must stop at a bar and the ninth at the end of the line, so a
        // missing field, an extra field and trailing bytes all fail here.
        if (field < 8) {
            if (at >= line.size() || line[at] != '|')
                return false;
            ++at;
        } else if (at != line.size()) {
            return false;
        }
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value < ranges[field].low || value > ranges[field].high)
            return false;
        values[field] = static_cast<std::int32_t>(value);
    }
    return FillDendrite(values, record);
}

// One dendrite line at `at` as ReadDendriteLine reads it, ended by a line feed, which `at` is left on.
bool ExactDendriteLine(const char* text, std::size_t size, std::size_t& at, std::int32_t (&values)[9]) {
    // On failure `at` stays wherever reading stopped and `values` may be partly filled, so the
    // caller has to give up on the part instead of trying again from `at`.
    for (std::size_t field = 0; field < 9; ++field) {
        const bool negative = at < size && text[at] == '-';
        at += negative ? 1 : 0;
        std::uint32_t magnitude = 0;
        if (!ReadShortDecimal(text, size, at, magnitude))
            return false;
        // The magnitude is widened before it is negated, because negating the unsigned 32-bit
        // value would wrap to a large positive number.
        const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : magnitude;
        if (value < kDendriteRanges[field].low || value > kDendriteRanges[field].high || at >= size ||
            text[at] != (field < 8 ? '|' : '\n'))
            return false;
        // The bar is stepped over but the line feed is not, so both line readers leave `at` on the
        // same byte and ReadDendritePart can advance past it in one place.
        at += field < 8 ? 1 : 0;
        values[field] = static_cast<std::int32_t>(value);
    }
    return true;
}

// The common dendrite line, nine numbers of one to four digits within the 32 bytes at `at`, read at
// once: its bars and line feed from one look at those bytes, its fields between them, and one test of
// them all. False, with `at` unmoved, for any other line, which ExactDendriteLine then reads.
bool ShortDendriteLine(const char* text, std::size_t size, std::size_t& at, std::int32_t (&values)[9]) {
    // Up to four bytes before `at` and 32 bytes from it are loaded, and both must lie inside the
    // text. The first record after a count line such as "5\n" at the very start begins at offset
    // 2, so it goes to the exact reader, as do lines close to the end.
    if (at < 4 || size - at < 32)
        return false;
    const std::uint32_t lineFeeds = ClassicScan::BytesEqual32(text + at, '\n');
    if (lineFeeds == 0)
        return false;
    // Bit i of the mask stands for byte `at + i`, so the lowest set bit is the first line feed, at
    // offset 31 or less.
    const auto lineEnd = static_cast<unsigned>(std::countr_zero(lineFeeds));
    // The mask keeps the bars before the line feed and drops those of the next line. With the line
    // feed at offset 5 it is binary 11111. As the offset is below 32, the shift is always defined.
    std::uint32_t bars = ClassicScan::BytesEqual32(text + at, '|') & ((1u << lineEnd) - 1);
    if (std::popcount(bars) != 8)
        return false;
    // These are the upper ends of kDendriteRanges, except that the fifth field stops at 9999, the
    // most four digits can hold. Larger values, and the -1 of an absent source, fail the digit
    // tests here and are left to the exact reader.
    constexpr std::uint32_t highest[9] = {255, 4095, 255, 255, 9999, 255, 255, 255, 255};
#if defined(__AVX2__)
    // The first eight fields side by side, each in a lane: the four bytes before its separator
    // gathered, the bytes before the field made '0', checked and read as ShortDigitsOf does one.
    // The separators from `at`, the one before field f at separators[f], kept in registers: a vector
    // load of values just stored one by one would wait for the stores, and this processor's gather is
    // slower than eight loads of its own.
    std::int32_t separators[10];
    // An imagined separator just before the line lets the first field follow the same length
    // formula as the others: in "12|" the bar is at 2, and 2 - (-1) - 1 gives length 2.
    separators[0] = -1;
#pragma GCC unroll 8
    for (std::size_t field = 1; field < 9; ++field) {
        separators[field] = std::countr_zero(bars);
        // Clears the lowest set bit, so the next round finds the following bar.
        bars &= bars - 1;
    }
    separators[9] = static_cast<std::int32_t>(lineEnd);
    const __m256i ends = _mm256_setr_epi32(separators[1], separators[2], separators[3], separators[4],
                                           separators[5], separators[6], separators[7], separators[8]);
    const __m256i starts = _mm256_setr_epi32(separators[0], separators[1], separators[2], separators[3],
                                             separators[4], separators[5], separators[6], separators[7]);
    const __m256i lengths = _mm256_sub_epi32(_mm256_sub_epi32(ends, starts), _mm256_set1_epi32(1));
    // Shifted back by four so that adding a separator's offset addresses the four bytes in front
    // of that separator. The check of `at` against 4 at the top covers the reach before the line.
    const char* window0 = text + at - 4;
    const auto fourBytes = [window0](std::int32_t end) {
        std::int32_t value;
        std::memcpy(&value, window0 + end, sizeof value);
        return value;
    };
    const __m256i window =
        _mm256_setr_epi32(fourBytes(separators[1]), fourBytes(separators[2]), fourBytes(separators[3]),
                          fourBytes(separators[4]), fourBytes(separators[5]), fourBytes(separators[6]),
                          fourBytes(separators[7]), fourBytes(separators[8]));
    const __m256i zero = _mm256_setzero_si256();
    // Lanes hold all ones where the length is 1 to 4. Longer fields do not fit into the four bytes
    // and empty ones have no digits, so either sends the line to the exact reader.
    const __m256i shortField = _mm256_and_si256(_mm256_cmpgt_epi32(lengths, zero),
                                                _mm256_cmpgt_epi32(_mm256_set1_epi32(5), lengths));
    const __m256i kept = _mm256_min_epi32(lengths, _mm256_set1_epi32(4));
    // The last character of a field sits in the highest byte of its lane, so the mask keeps bytes
    // from the top. Length 2 shifts by (4 - 2) * 8 = 16 and gives 0xFFFF0000.
    const __m256i field = _mm256_sllv_epi32(
        _mm256_set1_epi32(-1), _mm256_slli_epi32(_mm256_sub_epi32(_mm256_set1_epi32(4), kept), 3));
    const __m256i zeros = _mm256_set1_epi32(0x30303030);
    // Bytes that belong to the previous field are replaced by '0', which turns "12" into "0012"
    // and lets the steps below treat four digits in every lane.
    const __m256i bytes = _mm256_or_si256(_mm256_and_si256(window, field), _mm256_andnot_si256(field, zeros));
    // A byte that is no digit ends up with its top bit set in one of three ways: it had it
    // already, adding 0x46 lifts it to 0x80 or more (from 0x3A, the byte after '9'), or
    // subtracting 0x30 borrows, as for '-' (0x2D). A carry or borrow into a neighbour can start
    // only at a byte that is itself flagged.
    const __m256i others = _mm256_and_si256(
        _mm256_or_si256(_mm256_or_si256(bytes, _mm256_add_epi32(bytes, _mm256_set1_epi32(0x46464646))),
                        _mm256_sub_epi32(bytes, zeros)),
        _mm256_set1_epi32(static_cast<int>(0x80808080u)));
    // From here on a lane holds four digit values. The first step joins them in pairs and the
    // second joins the pairs: 4095 becomes 40 and 95, then 40 * 100 + 95.
    __m256i digits = _mm256_sub_epi32(bytes, zeros);
    // Times ten and times a hundred as shifts and adds, as ShortDigitsOf multiplies.
    digits = _mm256_and_si256(
        _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(digits, 3), _mm256_slli_epi32(digits, 1)),
                         _mm256_srli_epi32(digits, 8)),
        _mm256_set1_epi32(0x00FF00FF));
    digits =
        _mm256_and_si256(_mm256_add_epi32(_mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(digits, 6),
                                                                            _mm256_slli_epi32(digits, 5)),
                                                           _mm256_slli_epi32(digits, 2)),
                                          _mm256_srli_epi32(digits, 16)),
                         _mm256_set1_epi32(0xFFFF));
    // The load takes the first eight limits; the ninth is compared on its own below.
    const __m256i high = _mm256_cmpgt_epi32(digits, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                                        reinterpret_cast<const std::int32_t*>(highest))));
    // The inner comparison marks lanes without a bad byte and the outer one inverts it, so a lane
    // stays all ones only if its length fits, its bytes are digits and its value is within the
    // limit.
    const __m256i good = _mm256_andnot_si256(
        _mm256_or_si256(high, _mm256_cmpeq_epi32(_mm256_cmpeq_epi32(others, zero), zero)), shortField);
    std::uint32_t last = 0;
    // A mask of -1 means all 32 bytes, and so all eight lanes, passed. The ninth field, between
    // the last bar and the line feed, does not fit into the vector and is read alone.
    if (_mm256_movemask_epi8(good) != -1 ||
        !ClassicScan::ShortDigitsOf(text, at + static_cast<std::size_t>(separators[8]) + 1, at + lineEnd,
                                    last) ||
        last > highest[8])
        return false;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(values), digits);
    values[8] = static_cast<std::int32_t>(last);
#else
    bool good = true;
    std::size_t start = at;
#pragma GCC unroll 9
    for (std::size_t field = 0; field < 9; ++field) {
        // The eight bars are used up by the ninth field, whose end is the line feed instead.
        const std::size_t end = at + (field < 8 ? static_cast<std::size_t>(std::countr_zero(bars))
                                                : static_cast<std::size_t>(lineEnd));
        bars &= bars - 1;
        std::uint32_t value = 0;
        good &= ClassicScan::ShortDigitsOf(text, start, end, value) & (value <= highest[field]);
        values[field] = static_cast<std::int32_t>(value);
        start = end + 1;
    }
    if (!good)
        return false;
#endif
    // `at` moves only here, after all tests have passed, which is what lets the caller try the
    // exact reader from the same place.
    at += lineEnd;
    return true;
}

} // namespace

namespace {

// One dendrite part at `at`, its count line, its lines and its closing "|", its records appended.
bool ReadDendritePart(const char* bytes, std::size_t size, std::size_t& at,
                      std::vector<DendriteRecord>& records) {
    const std::size_t start = at;
    std::uint32_t count = 0;
    if (!ReadShortDecimal(bytes, size, at, count) || count > 255 || at >= size || bytes[at] != '\n')
        return false;
    ++at;
    // A count of zero is valid and leaves just the closing bar to be read, as in "0\n|".
    for (std::uint32_t row = 0; row < count; ++row) {
        std::int32_t values[9];
        // The quick reader turns down lines that may still be valid, so its refusal alone does not
        // fail the part. The exact reader decides, and it writes all nine values again.
        if (!ShortDendriteLine(bytes, size, at, values) && !ExactDendriteLine(bytes, size, at, values))
            return false;
        // The record is appended before it is filled, so a failed part leaves its earlier records,
        // and possibly an unfilled one, in the vector.
        if (!FillDendrite(values, records.emplace_back()))
            return false;
        ++at;
    }
    // Every line, the count's included, ended with a line feed; the part closes with "|".
    if (at >= size || bytes[at] != '|' || at + 1 - start > MaxSectionBytes)
        return false;
    ++at;
    return true;
}

} // namespace

// An entry in `partEnds` is the index just past that part's last record: parts with 3, 0 and 2
// records give 3, 3 and 5. Both vectors are cleared first, and after a false result they may hold
// a partial reading that must not be used.
bool ReadDendriteParts(std::string_view text, std::size_t partCount, std::vector<DendriteRecord>& records,
                       std::vector<std::size_t>& partEnds) {
    records.clear();
    partEnds.clear();
    std::size_t at = 0;
    for (std::size_t part = 0; part < partCount; ++part) {
        if (!ReadDendritePart(text.data(), text.size(), at, records))
            return false;
        partEnds.push_back(records.size());
    }
    // Bytes left over after the expected number of parts make the whole text invalid.
    return at == text.size();
}

bool ReadDendritePartsBetween(std::string_view text, std::size_t begin, std::size_t end,
                              std::vector<DendriteRecord>& records, std::vector<std::size_t>& partEnds) {
    records.clear();
    partEnds.clear();
    if (begin > end || end > text.size())
        return false;
    // The parts are not counted beforehand here; reading goes on until the position reaches `end`.
    std::size_t at = begin;
    while (at < end) {
        // The full text size is passed on, not `end`, so the 32-byte look may read beyond the
        // range near its end. A part that runs past `end` leaves the loop and is then refused by
        // the final comparison.
        if (!ReadDendritePart(text.data(), text.size(), at, records))
            return false;
        partEnds.push_back(records.size());
    }
    return at == end;
}

std::size_t NextDendritePartStart(std::string_view text, std::size_t from) {
    // A valid dendrite line starts with a digit or a minus sign, so a line feed followed by a bar
    // marks the close of a part. Starting two bytes back means that a `from` already on a part
    // start is returned itself: in "0\n|0\n|" both 2 and 3 give 3, while 4 finds only the final
    // close and gives npos.
    const std::size_t found = text.find("\n|", from >= 2 ? from - 2 : 0);
    return found == std::string_view::npos || found + 2 >= text.size() ? std::string_view::npos : found + 2;
}

bool SplitSectionLines(std::string_view text, std::vector<std::string_view>& lines) {
    if (!SectionFramingValid(text))
        return false;
    // A lone bar is a valid section without lines, so callers that need a header must test for an
    // empty list themselves.
    if (text.size() == 1) {
        lines.clear();
        return true;
    }
    // With the one-byte case gone there are at least two bytes, so this index is in range. The
    // last line must have its own line feed before the closing bar.
    if (text[text.size() - 2] != '\n')
        return false;
    text.remove_suffix(2);
    lines = SplitFields(text, '\n');
    // Blank lines are refused after `lines` has been assigned, so its content means nothing when
    // the result is false. The views point into the caller's text and must not outlive it.
    for (const std::string_view line : lines) {
        if (line.empty())
            return false;
    }
    return true;
}

bool SplitSectionFields(std::string_view text, std::vector<std::string_view>& fields) {
    // This is the single-line form of a section, so any line feed is an error here, unlike in
    // SplitSectionLines.
    if (!SectionFramingValid(text) || text.find('\n') != std::string_view::npos)
        return false;
    text.remove_suffix(1);
    fields = SplitFields(text, '|');
    return true;
}

bool ParseGoalTable(std::string_view text, GoalTable& table, std::string& error, int columns) {
    std::vector<std::string_view> lines;
    // The limit on `columns` keeps the column index below within the table's width, since the row
    // width is later required to equal it.
    if (columns < 1 || columns > static_cast<int>(GoalDrives) || !SplitSectionLines(text, lines) ||
        lines.size() != GoalCategories) {
        error = "Incomplete goal table";
        return false;
    }
    // Values are collected in a zeroed local table, so columns past `columns` read as zero and a
    // failure halfway leaves the caller's table as it was.
    GoalTable read{};
    for (std::size_t row = 0; row < GoalCategories; ++row) {
        const std::vector<std::string_view> fields = SplitFields(lines[row], '|');
        if (fields.size() != static_cast<std::size_t>(columns)) {
            error = "Invalid goal row width";
            return false;
        }
        for (std::size_t column = 0; column < fields.size(); ++column) {
            const auto value = ParseDecimalUnsigned(fields[column]);
            if (!value) {
                error = "Invalid goal value";
                return false;
            }
            read[row][column] = static_cast<std::int32_t>(*value);
        }
    }
    table = read;
    error.clear();
    return true;
}

bool ParseNeuronFields(std::string_view text, NeuronFields& fields, std::string& error, GameKind game) {
    std::vector<std::string_view> parts;
    // The counts match the targets listed below: 5 + 4 + 4 = 13 for Creatures 1 and 5 + 2 + 6 + 2
    // + 4 = 19 for Creatures 2.
    const std::size_t expected = game == GameKind::Creatures1 ? 13 : 19;
    if (!IsClassicGame(game) || !SplitSectionFields(text, parts) || parts.size() != expected) {
        error = "Invalid neuron field count";
        return false;
    }
    NeuronFields read;
    read.game = game;
    // The pointers are pushed in the order of the fields in the text, so position alone decides
    // where a value goes. Adding or moving one means changing the expected count or the order with
    // it.
    std::vector<std::int32_t*> targets{&read.state, &read.output, &read.threshold, &read.type0Input,
                                       &read.type1Input};
    if (game == GameKind::Creatures2) {
        targets.push_back(&read.andType0);
        targets.push_back(&read.andType1);
    }
    for (std::size_t i = 0; i < (game == GameKind::Creatures2 ? 6U : 4U); ++i)
        targets.push_back(&read.chem[i]);
    if (game == GameKind::Creatures2) {
        targets.push_back(&read.leakIn);
        targets.push_back(&read.leakOut);
    }
    for (std::int32_t* target :
         {&read.type0Dendrites, &read.type1Dendrites, &read.wtaDisabled, &read.exclusiveGroup})
        targets.push_back(target);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Indexing `targets` by the part number relies on both having the same length, which the
        // count test above ensures for both games.
        if (!ReadNumber(parts[i], *targets[i], 0, 255)) {
            error = "Invalid neuron value";
            return false;
        }
    }
    fields = read;
    error.clear();
    return true;
}

bool ParseDendriteRecords(std::string_view text, std::vector<DendriteRecord>& records, std::string& error) {
    // Read in place: one pass checks the framing and counts the lines, the second reads the records.
    const auto countFault = [&] {
        error = "Invalid or truncated C2 dendrite count";
        return false;
    };
    if (!SectionFramingValid(text) || text.size() == 1 || text[text.size() - 2] != '\n')
        return countFault();
    const std::string_view body = text.substr(0, text.size() - 2);
    std::size_t lines = 0;
    // With no further line feed, `find` returns npos and the minimum turns it into the body's end.
    // A line that ends where it starts is blank and fails the section.
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(body.find('\n', start), body.size());
        if (end == start)
            return countFault();
        ++lines;
        if (end == body.size())
            break;
        start = end + 1;
    }
    std::size_t lineEnd = std::min(body.find('\n'), body.size());
    std::int32_t count = 0;
    // The count line is itself one of the lines, so a count of 3 needs 4 lines. A cut or padded
    // section is thus refused before a record is read.
    if (!ReadNumber(body.substr(0, lineEnd), count, 0, 255) || lines != static_cast<std::size_t>(count) + 1)
        return countFault();
    std::vector<DendriteRecord> read;
    read.reserve(static_cast<std::size_t>(count));
    // `lineEnd` stands on the line feed after the last line read. For a count of zero the body is
    // just "0", `lineEnd` is already its size, and the result is an empty list.
    while (lineEnd < body.size()) {
        const std::size_t start = lineEnd + 1;
        lineEnd = std::min(body.find('\n', start), body.size());
        DendriteRecord record;
        if (!ReadDendriteLine(body.substr(start, lineEnd - start), record)) {
            error = "Invalid C2 dendrite record";
            return false;
        }
        read.push_back(record);
    }
    records = std::move(read);
    error.clear();
    return true;
}

std::int32_t EstimateDendriteProximity(const DendriteRecord& record, std::int32_t width,
                                       std::int32_t height) {
    // A non-positive size would divide by zero or make no sense as a grid, and a source of -1
    // means there is none; both give 0.
    if (width <= 0 || height <= 0 || record.sourceNeuron < 0)
        return 0;
    // The neuron index runs along the rows, so in a lobe 10 wide neuron 23 is at column 3, row 2.
    // Both coordinates are cut to one byte.
    const std::int64_t column = (record.sourceNeuron % width) & 0xFF;
    const std::int64_t row = (record.sourceNeuron / width) & 0xFF;
    const std::int64_t distance =
        (column > record.anchorColumn ? column - record.anchorColumn : record.anchorColumn - column) +
        (row > record.anchorRow ? row - record.anchorRow : record.anchorRow - row);
    const std::int64_t span = static_cast<std::int64_t>(width) + height;
    // With anchor 5, 1 and a lobe of 10 by 4, neuron 23 is 2 + 1 = 3 steps away; 3 * 256 / 14 is
    // 54 and the result 201. Distance zero gives 255. The remainder keeps the result within 0 to
    // 255, and a distance equal to the span wraps round to 255 again.
    return static_cast<std::int32_t>(255 - ((distance * 256 / span) % 256));
}

bool ParseLobeMetadata(std::string_view text, LobeMetadata& metadata, std::string& error, GameKind game) {
    // Six leading values, four in the middle and three groups of 4 or 6 make 6 + 4 + 12 = 22 or 6
    // + 4 + 18 = 28 fields.
    const std::size_t expected = game == GameKind::Creatures1 ? 22 : 28;
    if (!IsClassicGame(game) || !SectionFramingValid(text) || text.find('\n') != std::string_view::npos ||
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')) != expected) {
        error = "Invalid lobe metadata field count";
        return false;
    }
    LobeMetadata read;
    read.game = game;
    const std::size_t group = game == GameKind::Creatures1 ? 4 : 6;
    // The fields read where they lie: the framing above counted them, every one ends with a bar.
    std::string_view rest = text;
    // Takes one field and its bar off the front of `rest`, so the order of the calls is the order
    // of the fields. The search cannot miss, because no more calls are made than there are bars.
    auto next = [&](std::int32_t& target, std::int64_t low, std::int64_t high) {
        const std::size_t bar = rest.find('|');
        const std::string_view field = rest.substr(0, bar);
        rest.remove_prefix(bar + 1);
        return ReadNumber(field, target, low, high);
    };
    // The short-circuit chain also fixes the order: the neuron count has been read by the time it
    // serves as the upper bound for the active neurons.
    bool valid = next(read.neuronCount, 0, 4096) && next(read.dendriteCount, 0, 2088960) &&
                 next(read.activeNeurons, 0, read.neuronCount) && next(read.activity, 0, 255) &&
                 next(read.looseLocus[0], 0, 255) && next(read.looseLocus[1], 0, 255);
    for (std::size_t i = 0; valid && i < group; ++i)
        valid = next(read.chemicalReceptors[i], 0, 255);
    valid = valid && next(read.threshold, 0, 255) && next(read.leakage, 0, 255) &&
            next(read.restState, 0, 255) && next(read.flags, 0, 255);
    for (std::size_t i = 0; valid && i < group; ++i)
        valid = next(read.type0[i], 0, 255);
    for (std::size_t i = 0; valid && i < group; ++i)
        valid = next(read.type1[i], 0, 255);
    if (!valid) {
        error = "Invalid lobe metadata value";
        return false;
    }
    metadata = read;
    error.clear();
    return true;
}

bool ParseC2InstinctQueue(std::string_view text, InstinctQueue& queue, std::string& error) {
    std::vector<std::string_view> lines;
    // A section of a lone bar splits into no lines, so the second test guards the access to the
    // header line.
    if (!SplitSectionLines(text, lines) || lines.empty()) {
        error = "Missing C2 instinct queue header";
        return false;
    }
    const std::vector<std::string_view> header = SplitFields(lines[0], '|');
    InstinctQueue read;
    // The pending number may exceed the entries listed but not fall below them: 5 pending with 3
    // lines passes, 2 pending with 3 lines fails. The countdown may be any 32-bit value.
    if (header.size() != 2 || !ReadNumber(header[0], read.pending, 0, 256) ||
        !ReadNumber(header[1], read.dreamCountdown, IntMin, IntMax) ||
        static_cast<std::size_t>(read.pending) < lines.size() - 1) {
        error = "Invalid C2 instinct queue header";
        return false;
    }
    read.entries.reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = SplitFields(lines[i], '|');
        FieldListCursor cursor{fields, 0};
        InstinctFields entry;
        // The field count is tested before the cursor reads, and the cursor must then have used up
        // the whole line.
        if (fields.size() != 10 || !NextInstinctFields(cursor, entry, true) || !cursor.AtEnd()) {
            error = "Invalid C2 queued instinct";
            return false;
        }
        read.entries.push_back(entry);
    }
    queue = std::move(read);
    error.clear();
    return true;
}

bool ParseSleepState(std::string_view text, SleepState& state, std::string& error) {
    std::vector<std::string_view> fields;
    if (!SplitSectionFields(text, fields) || (fields.size() != 5 && fields.size() != 6)) {
        error = "Invalid C2 sleep state field count";
        return false;
    }
    SleepState read;
    std::int32_t asleep = 0;
    // The message and the excerpt are free text, so just their lengths are limited. A bar inside
    // either would split it and change the field count.
    if (!ReadNumber(fields[0], asleep, 0, 1) || !ReadNumber(fields[1], read.scriptOffset, -1, IntMax) ||
        !ReadNumber(fields[2], read.scriptLine, 0, IntMax) || fields[3].size() > 95 ||
        fields[4].size() > 63) {
        error = "Invalid C2 sleep state";
        return false;
    }
    read.asleep = asleep != 0;
    read.lastDbgmMessage.assign(fields[3]);
    read.scriptExcerpt.assign(fields[4]);
    // The five-field form carries no script event, so it is derived from the sleep flag; a sixth
    // field replaces this value below.
    read.restScript = read.asleep ? 41 : 0;
    if (fields.size() == 6) {
        if (!ReadNumber(fields[5], read.restScript, IntMin, IntMax)) {
            error = "Invalid C2 sleep script event";
            return false;
        }
        // The sixth field must agree with the first: asleep goes with 41 or 69, awake with 0. So 1
        // with 69 passes, while 0 with 41 is refused.
        const bool consistent =
            read.asleep ? (read.restScript == 41 || read.restScript == 69) : read.restScript == 0;
        if (!consistent) {
            error = "Inconsistent C2 sleep script event";
            return false;
        }
    }
    state = std::move(read);
    error.clear();
    return true;
}

bool ParseChemicalTrace(std::string_view text, std::int32_t chemical, std::uint32_t currentTick,
                        std::vector<InjectionRecord>& records, std::string& error, bool* complete) {
    std::vector<std::string_view> lines;
    if (chemical < 0 || chemical > 255 || !SplitSectionLines(text, lines) ||
        lines.size() > MaxChemicalTraceLines) {
        error = "Invalid C2 chemical trace";
        return false;
    }
    std::vector<InjectionRecord> read;
    read.reserve(lines.size());
    bool stoppedEarly = false;
    for (const std::string_view line : lines) {
        const std::vector<std::string_view> fields = SplitFields(line, '|');
        InjectionRecord record;
        // A wrong field count leaves `tick` empty, and the chain below tests it first, so the
        // later fields are not indexed on a short line.
        const auto tick = fields.size() == 7 ? ParseDecimalUnsigned(fields[0]) : std::nullopt;
        // The same number as lower and upper bound makes a record for any other chemical invalid.
        const bool valid = tick && ReadNumber(fields[1], record.chemical, chemical, chemical) &&
                           ReadNumber(fields[2], record.change, -32768, 32767) &&
                           ReadNumber(fields[3], record.concentration, 0, 255) &&
                           ReadNumber(fields[4], record.source, 0, 7) &&
                           ReadNumber(fields[5], record.sourceDetail1, IntMin, IntMax) &&
                           ReadNumber(fields[6], record.sourceDetail2, IntMin, IntMax);
        if (!valid) {
            error = "Invalid C2 chemical injection record";
            return false;
        }
        record.tick = *tick;
        // Newest first: a record newer than the capture or than the one before it belongs to an
        // older pass of the engine's trace ring.
        if (record.tick > currentTick || (!read.empty() && record.tick > read.back().tick)) {
            stoppedEarly = true;
            // Equal ticks are kept. At current tick 100, the ticks 90, 80, 95 yield two records
            // and end at 95; the lines after it are not examined, and the call still succeeds.
            break;
        }
        read.push_back(record);
    }
    // A trace that fills the line limit may have had older records cut off, so it is not reported
    // as complete even if all its lines were used. The flag is optional and is left alone on
    // failure.
    if (complete != nullptr)
        *complete = lines.size() < MaxChemicalTraceLines && !stoppedEarly;
    records = std::move(read);
    error.clear();
    return true;
}

bool ClassifyUnid(std::string_view text, UnidClass& result, std::string& error) {
    // Empty text is accepted and resets the result, unlike text that is present but malformed,
    // which is an error and leaves `result` unchanged.
    if (text.empty()) {
        result = UnidClass{};
        error.clear();
        return true;
    }
    std::vector<std::string_view> fields;
    UnidClass read;
    if (!SplitSectionFields(text, fields) || fields.size() != 3 ||
        !ReadNumber(fields[0], read.family, 0, 255) || !ReadNumber(fields[1], read.genus, 0, 255) ||
        !ReadNumber(fields[2], read.species, 0, 65535)) {
        error = "Invalid C2 UNID classifier";
        return false;
    }
    // "0|0|0|" parses without error but counts as unknown; one non-zero part is enough to make the
    // class known.
    read.known = read.family != 0 || read.genus != 0 || read.species != 0;
    result = read;
    error.clear();
    return true;
}

} // namespace C2Details
