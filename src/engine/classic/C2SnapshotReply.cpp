// The Creatures 1 and 2 creature reply: "|"-ended header fields, the name, and the body of drives,
// chemicals and per-lobe neuron bytes.

#include "engine/classic/C2SnapshotReply.h"
#include "engine/classic/ClassicFields.h"
#include "engine/classic/SeparatorScan.h"

#include <bit>
#include <cstring>

#if defined(__SSSE3__) && defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace C2Monitor {

namespace {

bool ReadRanged(std::string_view& cursor, std::int32_t& value, std::int64_t low, std::int64_t high) {
    std::int32_t read = 0;
    if (!ReadIntField(cursor, read))
        return false;
    if (read < low || read > high)
        return false;
    value = read;
    return true;
}

bool ReadByteField(std::string_view& cursor, std::uint8_t& value) {
    std::int32_t read = 0;
    if (!ReadRanged(cursor, read, 0, 255))
        return false;
    value = static_cast<std::uint8_t>(read);
    return true;
}

// ReadByteField in one pass over the field's bytes, for the body's thousands of bytes: a whole decimal
// number from 0 to 255 (a "-0" included) ended by "|". Where it fails, the cursor is left anywhere, so it
// serves only readers that give up on the first failure.
bool ReadBodyByte(std::string_view& cursor, std::uint8_t& value) {
    std::size_t at = 0;
    const bool negative = !cursor.empty() && cursor.front() == '-';
    if (negative)
        at = 1;
    const std::size_t digits = at;
    std::uint32_t shortValue = 0;
    if (ReadShortDecimal(cursor.data(), cursor.size(), at, shortValue)) {
        if (shortValue > 255 || at == cursor.size() || cursor[at] != '|' || (negative && shortValue != 0))
            return false;
        value = static_cast<std::uint8_t>(shortValue);
        cursor.remove_prefix(at + 1);
        return true;
    }
    unsigned magnitude = 0;
    for (; at < cursor.size(); ++at) {
        const unsigned digit = static_cast<unsigned char>(cursor[at]) - static_cast<unsigned>('0');
        if (digit > 9)
            break;
        magnitude = magnitude * 10 + digit;
        if (magnitude > 255)
            return false;
    }
    if (at == digits || at == cursor.size() || cursor[at] != '|' || (negative && magnitude != 0))
        return false;
    value = static_cast<std::uint8_t>(magnitude);
    cursor.remove_prefix(at + 1);
    return true;
}

#if defined(__SSSE3__) && defined(__x86_64__)
// For each mask of eight bits, the positions of its set bits in ascending order, the rest of its eight
// entries past the last (a shuffle writes zeros for them).
struct PackTable {
    alignas(16) std::uint8_t positions[256][8];
};

constexpr PackTable MakePackTable() {
    PackTable table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned kept = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((mask >> bit) & 1u)
                table.positions[mask][kept++] = static_cast<std::uint8_t>(bit);
        }
        for (; kept < 8; ++kept)
            table.positions[mask][kept] = 0x80;
    }
    return table;
}

constexpr PackTable kPackTable = MakePackTable();

// The first `most` (at least one) of the fields that end at the bars among the sixteen bytes from
// `at`, read side by side, when each is one to three digits of a number up to 255 and nothing but digits
// and bars comes before the last bar taken: their number, their bytes at `out` (which must have room for
// sixteen) and `at` just past that bar. Zero, nothing moved, for anything else, which a caller reads
// field by field. The byte before `at` must be a bar and the four before it, and sixteen from it, part of
// the same text.
std::size_t CommonBodyBytes(const char* text, std::size_t& at, std::uint8_t* out, std::size_t most) {
    const char* from = text + at;
    const auto load = [from](std::size_t back) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from - back));
    };
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    // A digit's value, and all ones where the byte is a digit: bytes below '0' wrap above nine.
    const auto isDigit = [nine](__m128i value) { return _mm_cmpeq_epi8(_mm_min_epu8(value, nine), value); };
    const __m128i here = load(0);
    auto barBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, _mm_set1_epi8('|'))));
    if (barBits == 0)
        return 0;
    while (static_cast<std::size_t>(std::popcount(barBits)) > most)
        barBits &= ~(0x80000000u >> std::countl_zero(barBits));
    const auto digitBits = static_cast<unsigned>(_mm_movemask_epi8(isDigit(_mm_sub_epi8(here, zero))));
    const unsigned last = 31u - static_cast<unsigned>(std::countl_zero(barBits));
    const unsigned upToLast = (2u << last) - 1u;
    if (((barBits | digitBits) & upToLast) != upToLast)
        return 0;
    // Lane i stands for the field that would end at the byte at i: the bytes one, two, three and four
    // before it, each counted only while every byte between is a digit too.
    const __m128i ones = _mm_sub_epi8(load(1), zero);
    const __m128i tens = _mm_sub_epi8(load(2), zero);
    const __m128i hundreds = _mm_sub_epi8(load(3), zero);
    const __m128i one = isDigit(ones);
    const __m128i two = _mm_and_si128(one, isDigit(tens));
    const __m128i three = _mm_and_si128(two, isDigit(hundreds));
    const __m128i four = _mm_and_si128(three, isDigit(_mm_sub_epi8(load(4), zero)));
    const __m128i timesTen = _mm_setr_epi8(0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0, 0, 0, 0);
    const __m128i timesHundred =
        _mm_setr_epi8(0, 100, static_cast<char>(200), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i belowHundred = _mm_add_epi8(ones, _mm_and_si128(_mm_shuffle_epi8(timesTen, tens), two));
    const __m128i hundredsDigit = _mm_and_si128(hundreds, three);
    const __m128i over = _mm_or_si128(_mm_cmpgt_epi8(hundredsDigit, _mm_set1_epi8(2)),
                                      _mm_and_si128(_mm_cmpeq_epi8(hundredsDigit, _mm_set1_epi8(2)),
                                                    _mm_cmpgt_epi8(belowHundred, _mm_set1_epi8(55))));
    const __m128i refused = _mm_or_si128(_mm_andnot_si128(one, _mm_set1_epi8(-1)), _mm_or_si128(four, over));
    if ((static_cast<unsigned>(_mm_movemask_epi8(refused)) & barBits) != 0)
        return 0;
    const __m128i values = _mm_add_epi8(belowHundred, _mm_shuffle_epi8(timesHundred, hundredsDigit));
    const unsigned lowBars = barBits & 0xFFu;
    const unsigned highBars = barBits >> 8;
    const __m128i lowOrder = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackTable.positions[lowBars]));
    const __m128i highOrder =
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackTable.positions[highBars]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(values, lowOrder));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + std::popcount(lowBars)),
                     _mm_shuffle_epi8(_mm_srli_si128(values, 8), highOrder));
    at += last + 1;
    return static_cast<std::size_t>(std::popcount(barBits));
}
#endif

// `count` fields of ReadBodyByte in a row into `out`, the common ones (one to four digits and a "|")
// read from the positions of the bars rather than field by field; false at the first field ReadBodyByte
// refuses.
bool ReadBodyBytes(std::string_view& cursor, std::uint8_t* out, std::size_t count) {
    const char* text = cursor.data();
    const std::size_t size = cursor.size();
    std::size_t at = 0;
    std::size_t i = 0;
#if defined(__SSSE3__) && defined(__x86_64__)
    // Sixteen bytes at a time while sixteen bytes are left; a stretch CommonBodyBytes does not take is
    // read one field the exact way before it tries again.
    while (i < count && size - at >= 16) {
        if (at >= 4) {
            const std::size_t left = count - i;
            std::size_t read = 0;
            if (left >= 16) {
                read = CommonBodyBytes(text, at, out + i, left);
            } else {
                std::uint8_t room[16];
                read = CommonBodyBytes(text, at, room, left);
                std::memcpy(out + i, room, read);
            }
            if (read != 0) {
                i += read;
                continue;
            }
        }
        std::string_view rest = cursor.substr(at);
        if (!ReadBodyByte(rest, out[i]))
            return false;
        at = size - rest.size();
        ++i;
    }
#endif
    ClassicScan::SeparatorScan bars(text, size, at, '|', '|');
    for (; i < count; ++i) {
        const std::size_t end = bars.Next();
        std::uint32_t value = 0;
        if (end < size && ClassicScan::ShortDigits(text, at, end, value) && value <= 255) {
            out[i] = static_cast<std::uint8_t>(value);
            at = end + 1;
            continue;
        }
        std::string_view rest = cursor.substr(at);
        if (!ReadBodyByte(rest, out[i]))
            return false;
        const std::size_t next = size - rest.size();
        // A field it takes ends at the first bar after it, where the scan is; should it not, the scan
        // follows the reader.
        if (next != end + 1)
            bars.Restart(next);
        at = next;
    }
    cursor.remove_prefix(at);
    return true;
}

constexpr std::int64_t IntMin = -2147483648LL;
constexpr std::int64_t IntMax = 2147483647LL;

// Fields 1 to 13 of a Creatures 2 reply.
bool ReadC2Header(std::string_view& cursor, Snapshot& record) {
    std::uint8_t dead = 0;
    std::uint8_t asleep = 0;
    std::uint8_t zombie = 0;
    if (!ReadUnsignedField(cursor, record.counter) || !ReadRanged(cursor, record.ageTicks, 0, IntMax) ||
        !ReadRanged(cursor, record.sex, 1, 2) || !ReadRanged(cursor, record.lifeStage, 0, 7) ||
        !ReadByteField(cursor, dead) || !ReadByteField(cursor, asleep) ||
        !ReadRanged(cursor, record.unconscious, IntMin, IntMax) || !ReadByteField(cursor, zombie) ||
        !ReadRanged(cursor, record.dreaming, IntMin, IntMax) ||
        !ReadRanged(cursor, record.instincts, 0, 256) || !ReadRanged(cursor, record.decision, 0, 15) ||
        !ReadRanged(cursor, record.involuntary, -1, 7) ||
        !ReadUnsignedField(cursor, record.attentionTargetId))
        return false;
    record.dead = dead;
    record.asleep = asleep;
    record.zombie = zombie;
    return true;
}

bool ReadC1Header(std::string_view& cursor, Snapshot& record) {
    std::uint8_t dead = 0;
    std::uint8_t asleep = 0;
    if (!ReadUnsignedField(cursor, record.counter) || !ReadRanged(cursor, record.ageTicks, 0, IntMax) ||
        !ReadRanged(cursor, record.sex, 1, 2) || !ReadRanged(cursor, record.lifeStage, 0, 7) ||
        !ReadByteField(cursor, dead) || !ReadByteField(cursor, asleep) ||
        !ReadRanged(cursor, record.dreaming, IntMin, IntMax) ||
        !ReadRanged(cursor, record.instincts, 0, 20) || !ReadRanged(cursor, record.decision, 0, 15) ||
        !ReadRanged(cursor, record.involuntary, -1, 7) ||
        !ReadUnsignedField(cursor, record.attentionTargetId))
        return false;
    record.dead = dead;
    record.asleep = asleep;
    return true;
}

constexpr std::size_t MaxUnescapedNameAttempts = 8;

} // namespace

bool ParseCreatureBody(std::string_view cursor, Snapshot& snapshot, std::string& error, int driveCount) {
    std::array<std::uint8_t, 17> drives{};
    std::array<std::uint8_t, 256> chemicals{};
    const int drivesToRead = driveCount < 0 ? 0 : (driveCount > 17 ? 17 : driveCount);
    if (!ReadBodyBytes(cursor, drives.data(), static_cast<std::size_t>(drivesToRead))) {
        error = "Invalid or missing drive byte";
        return false;
    }
    if (!ReadBodyBytes(cursor, chemicals.data(), chemicals.size())) {
        error = "Invalid or missing C2 chemical byte";
        return false;
    }
    std::int32_t lobeCount = 0;
    if (!ReadRanged(cursor, lobeCount, 0, 256)) {
        error = "Invalid C2 lobe count";
        return false;
    }
    std::vector<LobeBytes> lobes(static_cast<std::size_t>(lobeCount));
    for (auto& lobe : lobes) {
        std::int32_t neurons = 0;
        // Each neuron needs at least four more bytes (a digit and a bar for its output and again for
        // its state), so a corrupt count cannot size lists beyond what the reply could fill.
        if (!ReadRanged(cursor, neurons, 0, 4096) || static_cast<std::size_t>(neurons) > cursor.size() / 4) {
            error = "Invalid or truncated C2 lobe dimensions";
            return false;
        }
        lobe.outputs.resize(static_cast<std::size_t>(neurons));
        lobe.states.resize(static_cast<std::size_t>(neurons));
        if (!ReadBodyBytes(cursor, lobe.outputs.data(), lobe.outputs.size())) {
            error = "Invalid or missing C2 neuron output byte";
            return false;
        }
        if (!ReadBodyBytes(cursor, lobe.states.data(), lobe.states.size())) {
            error = "Invalid or missing C2 neuron state byte";
            return false;
        }
    }
    if (cursor != "|") {
        error = "Incomplete C2 snapshot or unexpected trailing data";
        return false;
    }
    snapshot.drives = drives;
    snapshot.chemicals = chemicals;
    snapshot.lobes = std::move(lobes);
    error.clear();
    return true;
}

bool ParseC2Snapshot(std::string_view cursor, Snapshot& snapshot, std::string& error, bool namesEscaped) {
    Snapshot record;
    record.game = GameKind::Creatures2;
    if (!ReadC2Header(cursor, record)) {
        error = "Invalid C2 snapshot identity or state fields";
        return false;
    }
    if (namesEscaped) {
        if (!NextEscapedField(cursor, record.name)) {
            error = "Invalid C2 snapshot name";
            return false;
        }
        std::string message;
        if (!ParseCreatureBody(cursor, record, message, 17)) {
            error = message;
            return false;
        }
        snapshot = std::move(record);
        error.clear();
        return true;
    }
    std::string candidate;
    std::string lastBodyError;
    bool bodyTried = false;
    for (std::size_t attempt = 0; attempt < MaxUnescapedNameAttempts; ++attempt) {
        std::string piece;
        if (!ReadRawField(cursor, piece))
            break;
        if (attempt > 0)
            candidate.push_back('|');
        candidate += piece;
        Snapshot trial = record;
        trial.name = candidate;
        std::string message;
        bodyTried = true;
        if (ParseCreatureBody(cursor, trial, message, 17)) {
            snapshot = std::move(trial);
            error.clear();
            return true;
        }
        lastBodyError = std::move(message);
    }
    error = bodyTried ? lastBodyError : std::string("Invalid C2 snapshot name");
    return false;
}

bool ParseC1Snapshot(std::string_view cursor, Snapshot& snapshot, std::string& error) {
    Snapshot record;
    record.game = GameKind::Creatures1;
    if (!ReadC1Header(cursor, record)) {
        error = "Invalid C1 snapshot state fields";
        return false;
    }
    if (!NextEscapedField(cursor, record.name)) {
        error = "Invalid C1 snapshot name";
        return false;
    }
    std::string message;
    if (!ParseCreatureBody(cursor, record, message, 16)) {
        error = message;
        return false;
    }
    snapshot = std::move(record);
    error.clear();
    return true;
}

bool ParseSnapSection(std::string_view& cursor, Snapshot& record, std::string& error, bool escaped) {
    constexpr std::string_view marker = "~QL~SNAP|";
    const std::size_t first = cursor.find(marker);
    if (first == std::string_view::npos || first <= 8) {
        return false;
    }
    // Every field of a snapshot but its name is a number, and each piece of a name ends at a bar that
    // no backslash escapes, as a marker's bar is: an escaped name is one piece and an unescaped one at
    // most MaxUnescapedNameAttempts, each of which can hold one marker. A text past more markers than
    // that never parses, so the later candidates need no parse.
    const std::size_t candidates = (escaped ? 1 : MaxUnescapedNameAttempts) + 1;
    std::string firstError;
    std::size_t at = first;
    for (std::size_t tried = 0; tried < candidates && at != std::string_view::npos;
         ++tried, at = cursor.find(marker, at + 1)) {
        std::string attempt;
        if (ParseC2Snapshot(cursor.substr(0, at), record, attempt, escaped)) {
            cursor.remove_prefix(at + marker.size());
            error.clear();
            return true;
        }
        if (at == first) {
            firstError = attempt;
        }
    }
    error = firstError;
    cursor.remove_prefix(first + marker.size());
    return false;
}

} // namespace C2Monitor
