/*
 * Turns the engine's brain specification, lobe dumps and tract dumps from raw bytes into the
 * model's structures. The specification yields the version and the dump sizes, which
 * NormaliseDumpSizes may then rewrite; the lobe and tract parsers take that version as an
 * argument, and a tract also needs the neuron counts of the current lobes to check its ends
 * against. Sizes are compared before the bytes behind them are read. Results are built or held
 * locally and reach the caller's output only after the last check, which is what keeps a failed
 * parse from leaving half a result.
 */
#include "engine/c3/BrainDumpParsers.h"

#include "engine/c3/DumpBytes.h"
#include "engine/c3/LobeDumpView.h"
#include "engine/c3/SvRule.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace {

using DumpBytes::FiniteBits;
using DumpBytes::ReadInt32;
using DumpBytes::ReadUInt32;

constexpr std::uint32_t kMaxNeurons = 65025; // 255 × 255, the engine's limit per lobe and per tract
constexpr std::size_t kTrailerSize = 9;
// Eight letters and blanks with a NUL in front make nine bytes; the array has a tenth for the
// literal's own closing NUL. Because of the leading NUL it has to be compared with memcmp, as the
// string functions would see an empty text.
constexpr char kDumpTrailer[kTrailerSize + 1] = "\0END DUMP";

// The sizes and offsets in which the two dump versions differ, so that the checks can be written
// once for both.
struct Layout {
    std::size_t fixed;      // bytes of a dump with no neurons (dendrites), trailer included
    std::size_t entrySize;  // bytes of one SV-rule entry
    std::size_t valueAt;    // offset of the value inside an entry
    std::size_t ruleSize;   // bytes of one SV rule
    bool hasInitialisation; // the dump ends with an initialisation flag before its trailer
};

// The fixed part is a 48-byte header, the rules and the 9-byte trailer. Version 0 has one rule: 48
// + 112 + 9 = 169. Version 1 has two and a flag byte: 48 + 2 × 256 + 1 + 9 = 570. A rule is 16
// entries in both, 16 × 7 = 112 or 16 × 16 = 256.
Layout LobeLayout(std::int32_t version) {
    return version == 0 ? Layout{169, 7, 3, 112, false} : Layout{570, 16, 12, 256, true};
}

// Both versions hold two rules here, after a 36-byte header and before a 4-byte dendrite count: 36
// + 2 × 112 + 4 + 9 = 273, and with the flag byte 36 + 2 × 256 + 4 + 1 + 9 = 562.
Layout TractLayout(std::int32_t version) {
    return version == 0 ? Layout{273, 7, 3, 112, false} : Layout{562, 16, 12, 256, true};
}

// Returns false so that a failed check can set its message and leave in one statement.
bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

// Both versions of a lobe or tract dump end with these same nine bytes; only the specification's
// trailer tells the versions apart.
bool HasTrailer(std::string_view dump) {
    return dump.size() >= kTrailerSize &&
           std::memcmp(dump.data() + dump.size() - kTrailerSize, kDumpTrailer, kTrailerSize) == 0;
}

// Every rule value at once, without a branch per value: an exponent of all ones plus one carries into
// the sign bit, and only then.
bool RuleValuesFinite(std::string_view dump, std::size_t offset, std::size_t entries, const Layout& layout) {
    // Points at the first entry's value, not at the entry, so stepping by the entry size goes from
    // value to value. The caller must already have checked that all the entries lie inside the
    // dump.
    const char* p = dump.data() + offset + layout.valueAt;
    std::uint32_t trace = 0;
    std::size_t i = 0;
#if defined(__AVX2__)
    // Version 1.1's entries two at a time, each value the last word of its half.
    if (layout.entrySize == 16 && layout.valueAt == 12 && std::endian::native == std::endian::little) {
        // Only words 3 and 7 take part, the values of the two entries. The other lanes are masked
        // to zero and have zero added, so whatever the rest of an entry holds cannot set a sign
        // bit.
        const __m256i exponent = _mm256_setr_epi32(0, 0, 0, 0x7F800000, 0, 0, 0, 0x7F800000);
        const __m256i one = _mm256_setr_epi32(0, 0, 0, 0x00800000, 0, 0, 0, 0x00800000);
        const char* entry = dump.data() + offset;
        __m256i pairs = _mm256_setzero_si256();
        for (; i + 2 <= entries; i += 2, entry += 32) {
            const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entry));
            pairs = _mm256_or_si256(pairs, _mm256_add_epi32(_mm256_and_si256(words, exponent), one));
        }
        // The mask gathers the sign bits of all eight words, so any bit set means that at least
        // one value was an infinity or a NaN.
        if (_mm256_movemask_ps(_mm256_castsi256_ps(pairs)) != 0)
            return false;
        // The scalar loop carries on after the last full pair. With 32 entries nothing is left for
        // it; an odd count would leave one.
        p += i * layout.entrySize;
    }
#endif
    // For 1.0 the sum is 0x3F800000 + 0x00800000 = 0x40000000, with the top bit clear; for an
    // infinity it is 0x7F800000 + 0x00800000 = 0x80000000.
    for (; i < entries; ++i, p += layout.entrySize)
        trace |= (ReadUInt32(p) & 0x7F800000u) + 0x00800000u;
    return (trace & 0x80000000u) == 0;
}

// A NUL-ended run of decimal digits starting at `p`; moves `p` past the NUL.
bool ReadDecimalField(const char*& p, const char* end, std::uint64_t& value) {
    // Looking for the NUL first bounds the digit loop, so a field that is cut off is refused
    // instead of being read past the end.
    const void* nul = std::memchr(p, '\0', static_cast<std::size_t>(end - p));
    if (nul == nullptr)
        return false;
    const char* stop = static_cast<const char*>(nul);
    if (stop == p)
        return false;
    std::uint64_t result = 0;
    for (const char* q = p; q < stop; ++q) {
        if (*q < '0' || *q > '9')
            return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(*q - '0');
        // Tests for overflow before multiplying, as the wrapped result could look valid. With
        // 1844674407370955161 so far, a next digit of 5 just fits in 64 bits and a 6 is refused.
        if (result > (UINT64_MAX - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    // The value and the position change only here, so a refused field leaves both as they were.
    value = result;
    p = stop + 1;
    return true;
}

// The sign bits of the words from `p` to `end` (a multiple of 4 bytes), each word's exponent bits
// plus one, ORed together: set when some word, read as a float, is an infinity or a NaN.
std::uint32_t NonFiniteTrace(const char* p, const char* end) {
    constexpr std::uint32_t kExponent = 0x7F800000u;
    constexpr std::uint32_t kOne = 0x00800000u;
    std::uint32_t trace = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight words a step, in the widest registers the build has, two steps at a time.
        // (Kept out of any function's arguments and results: without AVX their passing would differ.)
        using Words = std::uint32_t __attribute__((vector_size(32)));
        // Two accumulators keep the two halves of a 64-byte step independent of each other; they
        // are merged after the loops.
        Words first = {};
        Words second = {};
        for (; end - p >= 64; p += 64) {
            Words low;
            Words high;
            std::memcpy(&low, p, sizeof low);
            std::memcpy(&high, p + 32, sizeof high);
            first |= (low & kExponent) + kOne;
            second |= (high & kExponent) + kOne;
        }
        // Fewer than 64 bytes remain, so at most one more step of 32 fits. A lobe of one neuron
        // has 40 bytes: one such step, then two single words below.
        if (end - p >= 32) {
            Words words;
            std::memcpy(&words, p, sizeof words);
            first |= (words & kExponent) + kOne;
            p += 32;
        }
        first |= second;
        for (int i = 0; i < 8; ++i)
            trace |= first[i];
    }
    for (; end - p >= 4; p += 4)
        trace |= (ReadUInt32(p) & kExponent) + kOne;
    // The lower bits are left over from ordinary values and mean nothing. A caller has to mask out
    // the top bit before testing the result.
    return trace;
}

// The upper bound is 65025 × 9 = 585225 plus a remainder of up to 8, which the last test then
// rules out, so at most 65025 neurons pass.
bool LobeSizeCompact(std::uint64_t b) {
    return b >= 152 && b - 152 <= 585233 && (b - 152) % 9 == 0;
}
// Likewise 65025 × 16 = 1040400 plus up to 15, for at most 65025 dendrites.
bool TractSizeCompact(std::uint64_t b) {
    return b >= 264 && b - 264 <= 1040415 && (b - 264) % 16 == 0;
}

// A size in this form leaves out the trailer: 169 - 9 = 160 and 570 - 9 = 561, plus 40 bytes per
// neuron.
bool LobeSizeFull(std::int32_t version, std::uint64_t b) {
    return version == 0 ? b >= 160 && (b - 160) % 40 == 0 : b > 560 && (b - 561) % 40 == 0;
}

// Also without the trailer: 273 - 9 = 264 and 562 - 9 = 553, plus 44 bytes per dendrite.
bool TractSizeFull(std::int32_t version, std::uint64_t b) {
    return version == 0 ? b >= 264 && (b - 264) % 44 == 0 : b > 552 && (b - 553) % 44 == 0;
}

} // namespace

// The input is a lobe count, a tract count, the lobe sizes, the tract sizes and the trailer, each
// number ended by a NUL. For example "1", "0", "440" and then "END DUMP" describe one lobe of size
// 440, no tracts and version 0.
bool ParseBrainSpecification(FieldCursor& cursor, BrainSpecification& specification, std::string& error) {
    const char* p = cursor.Data();
    const char* const end = p + cursor.Remaining();
    std::uint64_t lobeCount = 0;
    std::uint64_t tractCount = 0;
    // The null test comes first because ReadDecimalField hands the pointer to memchr.
    if (p == nullptr || !ReadDecimalField(p, end, lobeCount) || !ReadDecimalField(p, end, tractCount))
        return Fail(error, "Brain specification has invalid or missing component counts.");
    if (lobeCount >= 256 || tractCount >= 256)
        return Fail(error, "Brain specification exceeds the engine's component limits.");
    // Both counts are below 256 here, so neither this sum nor its double can overflow.
    const std::uint64_t sizeCount = lobeCount + tractCount;
    // Every size takes at least a digit and its NUL.
    if (sizeCount * 2 > static_cast<std::uint64_t>(end - p))
        return Fail(error, "Brain specification has an invalid or missing dump size.");
    BrainSpecification parsed;
    parsed.lobeDumpSizes.reserve(lobeCount);
    parsed.tractDumpSizes.reserve(tractCount);
    for (std::uint64_t i = 0; i < sizeCount; ++i) {
        std::uint64_t size = 0;
        // Zero is refused, and so is anything that does not fit a signed 32-bit number.
        if (!ReadDecimalField(p, end, size) || size == 0 || size > 2147483647u)
            return Fail(error, "Brain specification has an invalid or missing dump size.");
        (i < lobeCount ? parsed.lobeDumpSizes : parsed.tractDumpSizes).push_back(size);
    }
    // Whatever follows the last size must be the trailer exactly. It has no leading NUL, since the
    // NUL before it was consumed with the number it ended.
    const std::string_view trailer(p, static_cast<std::size_t>(end - p));
    if (trailer == "END DUMP")
        parsed.version = 0;
    else if (trailer == "END DUMP V1.1")
        parsed.version = 1;
    else
        return Fail(error, "Brain specification has an invalid version trailer or extra data.");
    specification = std::move(parsed);
    cursor.Advance(cursor.Remaining());
    error.clear();
    return true;
}

// Works on all the sizes or on none: the first two loops only test, and the first size that lacks
// the compact form returns with the list untouched.
void NormaliseDumpSizes(BrainSpecification& specification, bool convertWhenAmbiguous) {
    // A second run could convert again. In version 0 a lobe size of 215 becomes 440, which also
    // has the compact form and would turn into 1440.
    if (specification.normalised || (specification.version != 0 && specification.version != 1))
        return;
    const std::int32_t version = specification.version;
    bool allFull = true;
    for (std::uint64_t b : specification.lobeDumpSizes) {
        if (!LobeSizeCompact(b))
            return;
        allFull = allFull && LobeSizeFull(version, b);
    }
    for (std::uint64_t b : specification.tractDumpSizes) {
        if (!TractSizeCompact(b))
            return;
        allFull = allFull && TractSizeFull(version, b);
    }
    // Both forms can fit the same number. In version 0 a lobe size of 440 is 152 + 9 × 32 and also
    // 160 + 40 × 7, so the sizes alone cannot decide and the caller's flag does.
    if (allFull && !convertWhenAmbiguous)
        return;
    const std::uint64_t lobeBase = version == 0 ? 160 : 561;
    const std::uint64_t tractBase = version == 0 ? 264 : 553;
    // The divisions are exact, as the tests above have shown. Read as compact, 440 stands for 32
    // neurons and becomes 32 × 40 + 160 = 1440.
    for (std::uint64_t& b : specification.lobeDumpSizes)
        b = (b - 152) / 9 * 40 + lobeBase;
    for (std::uint64_t& b : specification.tractDumpSizes)
        b = (b - 264) / 16 * 44 + tractBase;
    specification.normalised = true;
}

// Checks everything but the neuron records and the flag byte, and fills the view only when all of
// it holds. The view's token and pointers refer into the dump, so the dump's bytes must outlive
// the view.
bool CheckLobeDumpHeader(std::string_view dump, std::int32_t version, LobeDumpView& view,
                         std::string& error) {
    if (version < 0 || version >= 2)
        return Fail(error, "Unsupported brain dump version.");
    const Layout layout = LobeLayout(version);
    if (dump.size() < layout.fixed)
        return Fail(error, "Lobe dump is truncated.");
    const char* d = dump.data();
    const std::int32_t lobeId = ReadInt32(d);
    // As an unsigned number a negative ID is huge, so one comparison covers both ends of the range
    // 0 to 254.
    if (static_cast<std::uint32_t>(lobeId) >= 255)
        return Fail(error, "Lobe dump has an invalid lobe ID.");
    const std::int32_t width = ReadInt32(d + 24);
    const std::int32_t height = ReadInt32(d + 28);
    if (width <= 0 || height <= 0)
        return Fail(error, "Lobe dump dimensions must be positive.");
    // Divides instead of multiplying, because width × height could overflow 32 bits. With a height
    // of 300 the quotient is 216, so a width of 217 is refused.
    if (width > static_cast<std::int32_t>(kMaxNeurons) / height)
        return Fail(error, "Lobe dump dimensions exceed the engine's neuron limit.");
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The size must match exactly, which puts every neuron record inside the dump and excludes
    // extra bytes. A version 0 lobe of 2 × 3 needs 6 × 40 + 169 = 409 bytes.
    if (dump.size() != 40 * n + layout.fixed)
        return Fail(error, "Lobe dump size does not match its dimensions and version.");
    if (!HasTrailer(dump))
        return Fail(error, "Lobe dump has an invalid trailer.");
    const std::int32_t winner = ReadInt32(d + 4);
    // -1 is the one negative value accepted; any other winner must be the position of a neuron in
    // this lobe.
    if (winner < -1 || (winner != -1 && static_cast<std::size_t>(winner) >= n))
        return Fail(error, "Lobe dump has an invalid winning neuron ID.");
    if (!RuleValuesFinite(dump, 48, version == 0 ? 16 : 32, layout))
        return Fail(error, "Lobe dump contains a non-finite rule value.");
    const char* neurons = d + 48 + (version == 0 ? 112 : 512);
    view.lobeId = lobeId;
    view.winner = winner;
    view.token = std::string_view(d + 8, 4);
    view.x = ReadInt32(d + 16);
    view.y = ReadInt32(d + 20);
    view.width = width;
    view.height = height;
    view.red = ReadInt32(d + 32);
    view.green = ReadInt32(d + 36);
    view.blue = ReadInt32(d + 40);
    view.neuronCount = n;
    view.neurons = neurons;
    // One past the last record. In version 1 this is where the flag byte lies, in version 0 the
    // trailer.
    view.end = neurons + 40 * n;
    return true;
}

// The header check fills the view before the neurons are tested, so the view may be used only when
// this returns true.
bool CheckLobeDump(std::string_view dump, std::int32_t version, LobeDumpView& view, std::string& error) {
    if (!CheckLobeDumpHeader(dump, version, view, error))
        return false;
    // The neurons' checks leave a trace in `carry` and `ids` that is looked at once, after the lobe,
    // rather than a branch per value; only a lobe that holds a fault is gone through again, record by
    // record, for the first fault's message. Adding one to an exponent of all ones (an infinity or a
    // NaN) carries into the sign bit, and only then, so the values are tested many at once, as one run
    // of 32-bit words; an id equal to its position (below 65025) has no exponent bits, so it takes
    // part harmlessly.
    const std::uint32_t carry = NonFiniteTrace(view.neurons, view.end);
    std::uint32_t ids = 0;
    std::uint32_t odd = 0;
    // A record is 40 bytes with its ID in the second word, so `r` stays 4 bytes into a record and
    // `r + 40` is the next neuron's ID.
    const char* r = view.neurons + 4;
    std::size_t h = 0;
    for (; h + 2 <= view.neuronCount; h += 2, r += 80) {
        ids |= ReadUInt32(r) ^ static_cast<std::uint32_t>(h);
        odd |= ReadUInt32(r + 40) ^ static_cast<std::uint32_t>(h + 1);
    }
    // An odd neuron count leaves one record that the loop of pairs does not reach.
    if (h < view.neuronCount)
        ids |= ReadUInt32(r) ^ static_cast<std::uint32_t>(h);
    ids |= odd;
    // An ID's XOR with its position is zero only when they are equal, so every bit of `ids`
    // counts, while of `carry` only the top one does.
    const std::uint32_t any = ids | (carry & 0x80000000u);
    if (any != 0) {
        for (std::size_t h = 0; h < view.neuronCount; ++h) {
            std::uint32_t bits[10];
            DumpBytes::ReadUInt32s(view.Neuron(h), bits, 10);
            if (const char* message = LobeDumpNeuronFault(bits, h))
                return Fail(error, message);
        }
    }
    if (version == 1 && static_cast<unsigned char>(*view.end) > 1)
        return Fail(error, "Lobe dump has an invalid initialization flag.");
    return true;
}

// The exact size check makes the rest of the cursor one whole dump, so several dumps in a row have
// to be split by the caller first.
bool ParseLobeDump(FieldCursor& cursor, std::int32_t version, LobeDump& lobe, std::string& error) {
    LobeDumpView view;
    if (!CheckLobeDump(cursor.Rest(), version, view, error))
        return false;
    LobeDump parsed;
    parsed.neurons.resize(view.neuronCount);
    for (std::size_t h = 0; h < view.neuronCount; ++h) {
        const LobeDumpRecord record{view.Neuron(h)};
        LobeDumpNeuron& neuron = parsed.neurons[h];
        // The check has already shown that the stored ID equals the position, so the position is
        // used.
        neuron.id = static_cast<std::int32_t>(h);
        neuron.input = record.Input();
        record.States(neuron.states.data());
    }
    parsed.lobeId = view.lobeId;
    parsed.winner = view.winner;
    parsed.token.assign(view.token);
    parsed.x = view.x;
    parsed.y = view.y;
    parsed.width = view.width;
    parsed.height = view.height;
    parsed.red = view.red;
    parsed.green = view.green;
    parsed.blue = view.blue;
    lobe = std::move(parsed);
    cursor.Advance(cursor.Remaining());
    error.clear();
    return true;
}

// The 13 bytes are the lobe number, the first neuron, the last neuron and one byte of the count.
bool ParseTractLobeRef(std::string_view dump, std::size_t offset,
                       std::span<const std::uint32_t> lobeNeuronCounts, TractLobeRef& ref,
                       std::string& error) {
    // The offset is compared first, because the unsigned subtraction would wrap for an offset past
    // the end.
    if (offset > dump.size() || dump.size() - offset < 13)
        return Fail(error, "Tract dump is truncated.");
    const char* p = dump.data() + offset;
    const std::int32_t lobe = ReadInt32(p);
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= lobeNeuronCounts.size())
        return Fail(error, "Tract dump refers to an unknown current lobe.");
    const std::uint32_t count = lobeNeuronCounts[static_cast<std::size_t>(lobe)];
    if (count < 1 || count > kMaxNeurons)
        return Fail(error, "Tract dump refers to invalid current lobe dimensions.");
    const std::int32_t first = ReadInt32(p + 4);
    const std::int32_t last = ReadInt32(p + 8);
    // The range is not compared with the lobe's size, so it may run past the lobe. NeuronRangeText
    // words that case as clipped.
    if (first < 0 || last < first)
        return Fail(error, "Tract dump has an invalid neuron range.");
    ref.lobe = lobe;
    ref.firstNeuron = first;
    ref.lastNeuron = last;
    // Through unsigned char, a byte of 200 stays 200 even where plain char is signed.
    ref.countLowByte = static_cast<unsigned char>(p[12]);
    error.clear();
    return true;
}

// The 44 bytes are three numbers (ID, source, destination) and eight float weights: 3 × 4 + 8 × 4.
bool ParseDendrite(std::string_view record, std::uint32_t sourceNeuronCount,
                   std::uint32_t destinationNeuronCount, BrainDump::Dendrite& dendrite, std::string& error) {
    if (record.size() < 44)
        return Fail(error, "Tract dump is truncated.");
    const char* p = record.data();
    const std::uint32_t id = ReadUInt32(p);
    // Only the range is tested here; that the ID matches the record's position is for
    // ParseTractDump to check.
    if (id >= kMaxNeurons)
        return Fail(error, "Dendrite dump has an invalid dendrite ID.");
    if (sourceNeuronCount < 1 || sourceNeuronCount > kMaxNeurons || destinationNeuronCount < 1 ||
        destinationNeuronCount > kMaxNeurons)
        return Fail(error, "Dendrite dump requires valid current lobe dimensions.");
    const std::uint32_t source = ReadUInt32(p + 4);
    const std::uint32_t destination = ReadUInt32(p + 8);
    if (source >= sourceNeuronCount || destination >= destinationNeuronCount)
        return Fail(error, "Dendrite endpoint is outside its current lobe.");
    // All the weights are tested before any is stored, so a bad last weight does not leave the
    // dendrite half written.
    for (int w = 0; w < 8; ++w)
        if (!FiniteBits(ReadUInt32(p + 12 + 4 * w)))
            return Fail(error, "Dendrite dump contains a non-finite weight.");
    dendrite.id = static_cast<std::int32_t>(id);
    dendrite.sourceNeuron = static_cast<std::int32_t>(source);
    dendrite.destinationNeuron = static_cast<std::int32_t>(destination);
    for (int w = 0; w < 8; ++w)
        dendrite.weights[static_cast<std::size_t>(w)] = DumpBytes::FloatFromBits(ReadUInt32(p + 12 + 4 * w));
    error.clear();
    return true;
}

bool ParseTractDump(FieldCursor& cursor, std::int32_t version,
                    std::span<const std::uint32_t> lobeNeuronCounts, BrainDump::Tract& tract,
                    std::string& error) {
    if (version < 0 || version >= 2)
        return Fail(error, "Unsupported brain dump version.");
    const Layout layout = TractLayout(version);
    const std::string_view dump = cursor.Rest();
    if (dump.size() < layout.fixed)
        return Fail(error, "Tract dump is truncated.");
    if (lobeNeuronCounts.empty() || lobeNeuronCounts.size() > 255)
        return Fail(error, "Tract dump requires the current brain's lobe dimensions.");
    const char* d = dump.data();
    const std::int32_t tractId = ReadInt32(d);
    if (static_cast<std::uint32_t>(tractId) >= 255)
        return Fail(error, "Tract dump has an invalid tract ID.");
    const std::int32_t updateOrder = ReadInt32(d + 4);
    if (updateOrder < 0)
        return Fail(error, "Tract dump has an invalid update order.");
    BrainDump::Tract parsed;
    // The two ends lie back to back, 13 bytes each: 8 to 20 and 21 to 33. The connection flags
    // follow at 34 and 35 and the rules at 36.
    if (!ParseTractLobeRef(dump, 8, lobeNeuronCounts, parsed.source, error) ||
        !ParseTractLobeRef(dump, 21, lobeNeuronCounts, parsed.destination, error))
        return false;
    const auto flag0 = static_cast<unsigned char>(d[34]);
    const auto flag1 = static_cast<unsigned char>(d[35]);
    if (flag0 > 1 || flag1 > 1)
        return Fail(error, "Tract dump has an invalid connection flag.");
    // Just after the two rules, at 260 in version 0 and 548 in version 1. The check against the
    // fixed size guarantees that these four bytes exist.
    const std::size_t countAt = 36 + 2 * layout.ruleSize;
    const std::int32_t count = ReadInt32(d + countAt);
    // This has to come before the resize below, so that a false count cannot claim memory. Three
    // dendrites in version 0 need 3 × 44 + 273 = 405 bytes.
    if (count < 0 || static_cast<std::uint32_t>(count) > kMaxNeurons ||
        dump.size() != 44 * static_cast<std::size_t>(count) + layout.fixed)
        return Fail(error, "Tract dump size does not match its dendrite count and version.");
    if (!HasTrailer(dump))
        return Fail(error, "Tract dump has an invalid trailer.");
    if (!RuleValuesFinite(dump, 36, 32, layout))
        return Fail(error, "Tract dump contains a non-finite rule value.");
    const std::uint32_t sourceCount = lobeNeuronCounts[static_cast<std::size_t>(parsed.source.lobe)];
    const std::uint32_t destinationCount =
        lobeNeuronCounts[static_cast<std::size_t>(parsed.destination.lobe)];
    const char* dendriteBase = d + countAt + 4;
    parsed.dendrites.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < parsed.dendrites.size(); ++i) {
        BrainDump::Dendrite& dendrite = parsed.dendrites[i];
        if (!ParseDendrite(std::string_view(dendriteBase + 44 * i, 44), sourceCount, destinationCount,
                           dendrite, error))
            return false;
        // The IDs must run 0, 1, 2 and so on, which also excludes duplicates.
        if (static_cast<std::size_t>(dendrite.id) != i)
            return Fail(error, "Tract dump dendrite IDs do not match their positions.");
    }
    // The flag byte follows the last dendrite. Version 0 has none, so `initialised` is not
    // assigned there.
    if (layout.hasInitialisation) {
        const auto initialised = static_cast<unsigned char>(dendriteBase[44 * parsed.dendrites.size()]);
        if (initialised > 1)
            return Fail(error, "Tract dump has an invalid initialization flag.");
        parsed.initialised = initialised == 1;
    }
    const bool version11 = version == 1;
    // The second rule is analysed for every tract. The first one's result is added only when the
    // flag byte is 1, so in version 0 the mask rests on the second rule alone.
    parsed.sourceStateMask = AnalyseSvRule(DecodeSvRule(dump, 36 + layout.ruleSize, version11));
    if (parsed.initialised.value_or(false))
        parsed.sourceStateMask |= AnalyseSvRule(DecodeSvRule(dump, 36, version11));
    parsed.tractId = tractId;
    parsed.updateOrder = updateOrder;
    parsed.connectionFlags = {flag0, flag1};
    parsed.exactCounts = true;
    tract = std::move(parsed);
    cursor.Advance(dump.size());
    error.clear();
    return true;
}
