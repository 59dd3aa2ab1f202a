#include "engine/c3/BrainLobeBatch.h"

#include "engine/c3/BrainStorage.h"
#include "engine/c3/LobeDumpView.h"
#include "labels/Catalogue.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include <bit>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif
#define QUORLIN_NEURON_RECORDS_SSE2 1
#endif

namespace {

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The usual four-byte tokens compared without a call.
bool SameToken(const std::string& a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    return a.size() == 4 ? std::memcmp(a.data(), b.data(), 4) == 0 : std::string_view(a) == b;
}

// The token read as UTF-8 into `text`, in the room it has. A token of ASCII bytes (the usual four
// letters, NUL padding included) is widened byte for byte, as decoding it would give, without the
// toolkit's conversion.
void AssignTokenText(wxString& text, const std::string& token) {
    wchar_t wide[8];
    if (token.size() > std::size(wide)) {
        text = wxString::FromUTF8(token);
        return;
    }
    for (std::size_t i = 0; i < token.size(); ++i) {
        const auto byte = static_cast<unsigned char>(token[i]);
        if (byte >= 0x80) {
            text = wxString::FromUTF8(token);
            return;
        }
        wide[i] = static_cast<wchar_t>(byte);
    }
    text.assign(wide, token.size());
}

// The neurons are the bulk of what a reading writes, so each is made whole from its record, in its
// place in the lobe's list, with a few wide stores rather than one per member; a neuron made member
// by member costs twice as much. A record holds input, id and eight states; a neuron index, input,
// the eight values and then its Creatures 1 and 2 members and winner flag, which a Creatures 3
// neuron takes from a plain neuron. The id is the index: the checks have matched every id to its
// position.

#if defined(QUORLIN_NEURON_RECORDS_SSE2)
// The bytes a plain neuron ends with, from 40 on, read once from one made in storage cleared first
// so that its padding has a value too.
struct PlainTail {
    std::uint64_t middle = 0; // bytes 40 to 47
    std::uint32_t last = 0;   // bytes 48 to 51
};

PlainTail ReadPlainTail() {
    alignas(BrainNeuron) unsigned char plain[sizeof(BrainNeuron)] = {};
    new (plain) BrainNeuron();
    PlainTail tail;
    std::memcpy(&tail.middle, plain + 40, 8);
    std::memcpy(&tail.last, plain + 48, 4);
    return tail;
}

const PlainTail kPlainTail = ReadPlainTail();

// What the records' checks found, gathered while their neurons are made so that the records are read
// once: the sign bits of every word's exponent bits plus one (set only by an infinity or a NaN, see
// CheckLobeDump) and the ids that differ from their positions, ORed together.
struct RecordChecks {
    __m128i nonFinite = _mm_setzero_si128();
#if defined(__AVX2__)
    __m256i nonFiniteValues = _mm256_setzero_si256();
#endif
    std::uint32_t ids = 0;

    bool Fault() const {
#if defined(__AVX2__)
        if (_mm256_movemask_ps(_mm256_castsi256_ps(nonFiniteValues)) != 0)
            return true;
#endif
        return ids != 0 || (_mm_movemask_ps(_mm_castsi128_ps(nonFinite)) != 0);
    }
};

#if defined(__AVX2__)
// One record's neuron, its bytes read before the neuron is made so that the stores of the neuron's
// initialisers, which its bytes overwrite, can be left out. Three stores make it: the eight values
// where they lie in the record, then its front and its end around them, each overlapping them with
// the same bytes.
struct NeuronFromRecord {
    __m128i front;  // bytes 0 to 15: index, input, values 0 and 1
    __m256i values; // bytes 8 to 39: values 0 to 7
    __m128i back;   // bytes 36 to 51: value 7, then the plain neuron's bytes

    NeuronFromRecord(const char* record, std::uint32_t position, RecordChecks& checks) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record));
        values = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(record + 8));
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + 24));
        // The first word's test covers the input (the id, matched below, has no exponent bits when it is
        // right) and repeats that of values 0 and 1.
        checks.nonFinite =
            _mm_or_si128(checks.nonFinite, _mm_add_epi32(_mm_and_si128(first, _mm_set1_epi32(0x7F800000)),
                                                         _mm_set1_epi32(0x00800000)));
        checks.nonFiniteValues = _mm256_or_si256(
            checks.nonFiniteValues, _mm256_add_epi32(_mm256_and_si256(values, _mm256_set1_epi32(0x7F800000)),
                                                     _mm256_set1_epi32(0x00800000)));
        front = _mm_shuffle_epi32(first, 0xE1);
        checks.ids |= static_cast<std::uint32_t>(_mm_cvtsi128_si32(front)) ^ position;
        back = _mm_alignr_epi8(kPlainBack, last, 12);
    }

    void operator()(BrainNeuron& neuron) const {
        auto* bytes = reinterpret_cast<unsigned char*>(&neuron);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + 8), values);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), front);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 36), back);
    }

    // What the list makes its element from.
    operator BrainNeuron() const { return BrainNeuron(std::in_place, *this); }

    // Bytes 40 to 51 of a plain neuron in the low twelve bytes.
    static inline const __m128i kPlainBack = [] {
        unsigned char bytes[16] = {};
        std::memcpy(bytes, &kPlainTail.middle, 8);
        std::memcpy(bytes + 8, &kPlainTail.last, 4);
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    }();
};
#else
// One record's neuron, its bytes read before the neuron is made so that the stores of the neuron's
// initialisers, which its bytes overwrite, can be left out.
struct NeuronFromRecord {
    __m128i front;  // bytes 0 to 15: index, input, values 0 and 1
    __m128i middle; // bytes 16 to 31: values 2 to 5
    __m128i back;   // bytes 32 to 47: values 6 and 7, then the plain neuron's bytes

    NeuronFromRecord(const char* record, std::uint32_t position, RecordChecks& checks) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record));
        middle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + 16));
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(record + 32)); // zeros above
        const __m128i exponent = _mm_set1_epi32(0x7F800000);
        const __m128i one = _mm_set1_epi32(0x00800000);
        checks.nonFinite = _mm_or_si128(
            checks.nonFinite, _mm_or_si128(_mm_add_epi32(_mm_and_si128(first, exponent), one),
                                           _mm_or_si128(_mm_add_epi32(_mm_and_si128(middle, exponent), one),
                                                        _mm_add_epi32(_mm_and_si128(last, exponent), one))));
        front = _mm_shuffle_epi32(first, 0xE1);
        checks.ids |= static_cast<std::uint32_t>(_mm_cvtsi128_si32(front)) ^ position;
        back = _mm_unpacklo_epi64(last, _mm_cvtsi64_si128(static_cast<long long>(kPlainTail.middle)));
    }

    void operator()(BrainNeuron& neuron) const {
        auto* bytes = reinterpret_cast<unsigned char*>(&neuron);
        std::memcpy(bytes, &front, 16);
        std::memcpy(bytes + 16, &middle, 16);
        std::memcpy(bytes + 32, &back, 16);
        std::memcpy(bytes + 48, &kPlainTail.last, 4);
    }

    // What the list makes its element from.
    operator BrainNeuron() const { return BrainNeuron(std::in_place, *this); }
};
#endif

// The records of a lobe dump whose header is checked, as a range the list is made from in one
// allocation; reading a record notes what its checks find. (Noting one twice changes nothing.) The
// notes are kept in the iterator, where they stay in registers while the list is made, and handed to
// `sink` when the iterator is compared equal to the range's end: stored through a pointer at every
// record, they would be written to memory at every record, among the neuron's own stores.
class NeuronRecords {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = BrainNeuron;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = NeuronFromRecord;

    NeuronRecords() = default;
    NeuronRecords(const char* record, RecordChecks* sink) : record_(record), sink_(sink) {}

    NeuronFromRecord operator*() const { return NeuronFromRecord(record_, position_, checks_); }
    NeuronRecords& operator++() {
        record_ += 40;
        ++position_;
        return *this;
    }
    NeuronRecords operator++(int) {
        NeuronRecords before = *this;
        ++*this;
        return before;
    }
    NeuronRecords& operator--() {
        record_ -= 40;
        --position_;
        return *this;
    }
    NeuronRecords& operator+=(difference_type count) {
        record_ += 40 * count;
        position_ += static_cast<std::uint32_t>(count);
        return *this;
    }
    friend bool operator==(const NeuronRecords& a, const NeuronRecords& b) {
        if (a.record_ != b.record_)
            return false;
        a.Flush();
        b.Flush();
        return true;
    }
    friend difference_type operator-(const NeuronRecords& a, const NeuronRecords& b) {
        return (a.record_ - b.record_) / 40;
    }

private:
    void Flush() const {
        if (sink_ == nullptr)
            return;
        sink_->nonFinite = _mm_or_si128(sink_->nonFinite, checks_.nonFinite);
#if defined(__AVX2__)
        sink_->nonFiniteValues = _mm256_or_si256(sink_->nonFiniteValues, checks_.nonFiniteValues);
#endif
        sink_->ids |= checks_.ids;
        checks_ = RecordChecks();
    }

    const char* record_ = nullptr;
    RecordChecks* sink_ = nullptr;
    std::uint32_t position_ = 0;
    mutable RecordChecks checks_;
};

static_assert(sizeof(BrainNeuron) == 52 && std::is_trivially_copyable_v<BrainNeuron>,
              "neurons are made whole from their records' bytes");
static_assert(offsetof(BrainNeuron, index) == 0 && offsetof(BrainNeuron, input) == 4 &&
                  offsetof(BrainNeuron, values) == 8 && offsetof(BrainNeuron, output) == 40,
              "a Creatures 3 neuron begins as its record, with index and input swapped");
#endif

// Fills `neurons`, empty but perhaps with room from an earlier brain, from the dump whose header is
// checked; false when a record fails its checks (the list then holds what was read, to be dropped).
bool MakeNeurons(const LobeDumpView& dump, std::vector<BrainNeuron>& neurons) {
    neurons.clear();
#if defined(QUORLIN_NEURON_RECORDS_SSE2)
    RecordChecks checks;
    neurons.assign(NeuronRecords(dump.neurons, &checks), NeuronRecords(dump.end, &checks));
    const bool sound = !checks.Fault();
#else
    const bool sound = true; // checked before
    neurons.reserve(dump.neuronCount);
    for (std::size_t h = 0; h < dump.neuronCount; ++h) {
        const char* record = dump.Neuron(h);
        std::array<float, 8> values;
        DumpBytes::ReadFloats(record + 8, values.data(), values.size());
        neurons.emplace_back(static_cast<std::int32_t>(h),
                             DumpBytes::FloatFromBits(DumpBytes::ReadUInt32(record)), values, false);
    }
#endif
    if (dump.winner >= 0)
        neurons[static_cast<std::size_t>(dump.winner)].winner = true;
    return sound;
}

#if defined(__x86_64__) && defined(__GLIBCXX__)
// A lobe reused from a dropped brain is a new one only if every member is set below: a member added to
// the lobe is to be set there too (and let go in BrainStoragePool::Give), and this size changed with it.
static_assert(sizeof(BrainLobe) == 184, "every member of a reused lobe is set by the reading");
#endif

} // namespace

bool ParseBrainLobeBatch(BrainModel& model, FieldCursor& cursor, const BrainSpecification& specification,
                         const Catalogue& catalogue, std::string& error) {
    return ParseBrainLobeBatch(model, cursor, specification, catalogue, error,
                               BrainStoragePool::Shared().get());
}

bool ParseBrainLobeBatch(BrainModel& model, FieldCursor& cursor, const BrainSpecification& specification,
                         const Catalogue& catalogue, std::string& error, BrainStoragePool* storage) {
    FieldCursor rest = cursor;
    const std::size_t count = specification.lobeDumpSizes.size();
    // The lobes of a brain nobody reads any more, when there is one, so that their lists are filled in
    // the room they have rather than made anew. A lobe that this catalogue named, for the same token,
    // keeps its names: a catalogue does not change, and every lobe would look up the same ones.
    BrainStoragePool::Brain taken = storage ? storage->Take() : BrainStoragePool::Brain();
    std::vector<BrainLobe>& lobes = taken.lobes;
    const std::shared_ptr<const Catalogue> namedBy = taken.namedBy.lock();
    const std::size_t named = namedBy.get() == &catalogue ? lobes.size() : 0;
    const auto fail = [&](std::string message) {
        if (storage)
            storage->Give(std::move(lobes));
        return Fail(error, std::move(message));
    };
    if (lobes.capacity() < count)
        lobes.reserve(count);
    LobeDumpView dump;
    std::string dumpError;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t size = specification.lobeDumpSizes[i];
        if (rest.Remaining() < 9 || size > rest.Remaining() - 9)
            return fail("Incomplete brain lobe batch");
        const std::string_view bytes(rest.Data(), static_cast<std::size_t>(size + 9));
        // The records are checked as their neurons are made; the whole dump is gone through again,
        // check by check in the format's order, only for the message of a fault.
#if defined(QUORLIN_NEURON_RECORDS_SSE2)
        if (!CheckLobeDumpHeader(bytes, specification.version, dump, dumpError))
            return fail("Lobe " + std::to_string(i) + ": " + dumpError);
#else
        if (!CheckLobeDump(bytes, specification.version, dump, dumpError))
            return fail("Lobe " + std::to_string(i) + ": " + dumpError);
#endif
        // Made in place, or reused where it stands: a lobe moved into the list would copy its name. A
        // reused lobe has every member set below, as a new one has.
        BrainLobe& lobe = i < lobes.size() ? lobes[i] : lobes.emplace_back();
        const bool sound = MakeNeurons(dump, lobe.neurons);
        if ((!sound || (specification.version == 1 && static_cast<unsigned char>(*dump.end) > 1)) &&
            !CheckLobeDump(bytes, specification.version, dump, dumpError))
            return fail("Lobe " + std::to_string(i) + ": " + dumpError);
        if (dump.lobeId != static_cast<std::int32_t>(i))
            return fail("Brain lobe order does not match its specification");
        rest.Advance(size + 9);

        if (i >= named || !SameToken(lobe.token, dump.token)) {
            lobe.token.assign(dump.token);
            const std::int32_t known = LobeIndexForToken(catalogue, lobe.token);
            if (known >= 0) {
                wxString name = CatalogueLobeName(catalogue, known);
                lobe.name.swap(name); // an assignment would copy it
                // The catalogue's names, shared by every reading: a view names the few neurons it shows.
                lobe.neuronNames.list = catalogue.NeuronNameTable(known);
            } else {
                AssignTokenText(lobe.name, lobe.token);
                lobe.neuronNames.list.reset();
            }
        }
        lobe.winner = dump.winner;
        lobe.hasPlacement = true;
        lobe.x = dump.x;
        lobe.y = dump.y;
        lobe.width = dump.width;
        lobe.height = dump.height;
        lobe.hasColour = true;
        lobe.red = dump.red;
        lobe.green = dump.green;
        lobe.blue = dump.blue;
        lobe.dendriteSummaries.clear();
    }
    if (!rest.Empty())
        return fail("Unexpected data after the brain lobe batch");
    if (lobes.size() > count)
        lobes.erase(lobes.begin() + static_cast<std::ptrdiff_t>(count), lobes.end());
    model.valid = true;
    model.game = GameKind::Creatures3;
    model.lobes = std::move(lobes);
    model.perceptionMap.clear();
    cursor = rest;
    error.clear();
    return true;
}
