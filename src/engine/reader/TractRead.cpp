/*
 * Picks the tract dumps that go with a state read, cuts and parses the dumps that come back, and
 * turns their dendrites into connection records. ChooseTracts narrows the list with cached lobe
 * pairs; when it has none and the full list is too big, it asks for FindJoiningTracts, which fills
 * the cache in batches through ReadTracts. Dumps inside the state reply take another path:
 * ParseTractReply cuts them into spans, which ReadConnections parses while the reply text is still
 * alive. FrameTractDump measures the dumps on both paths.
 */
#include "engine/reader/TractRead.h"

#include <algorithm>
#include <charconv>

#include "engine/c3/BrainDumpParsers.h"
#include "engine/c3/DumpBytes.h"
#include "engine/reader/DiscoveryReply.h"
#include "engine/reader/EngineReader.h"
#include "engine/reader/ReplyCapacity.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

constexpr std::uint64_t kTrailer = 9;
constexpr std::uint64_t kMaxDendrites = 65025;
constexpr std::uint64_t kStateHeadroom = 65536;
constexpr std::uint64_t kTractReplyFraming = 43;
constexpr std::uint64_t kBatchStart = 64;

constexpr const char* kTractsTooLarge = "The tracts exceed the engine's shared-memory reply capacity";
constexpr const char* kInvalidTractReply = "Invalid tract reply";
constexpr const char* kIncompleteTractReply = "Incomplete tract reply";
constexpr const char* kTractIdsOutOfOrder = "Tract reply IDs are out of order";
constexpr const char* kTractTrailerMismatch = "Incomplete tract reply or engine tick changed during capture";

bool OnSharedMemory(CreatureConnection::IConnection& connection) {
    return connection.LastError().transport == CreatureConnection::TransportKind::SharedMemory;
}

} // namespace

bool TractCacheUsable(const std::optional<TractCache>& cache, const CreatureIdentity& creature,
                      const BrainSpecification& specification) {
    // The pairs are stored by tract position, so a change in the number, order or size of the
    // dumps makes the cache unusable, even for the same creature.
    return cache && SameCreature(cache->creature, creature) &&
           cache->tractSizes == specification.tractDumpSizes;
}

TractChoice ChooseTracts(const InspectionRequest& request, const BrainSpecification& specification,
                         const std::optional<TractCache>& cache, const CreatureIdentity& creature,
                         CreatureConnection::IConnection& connection, BrainConnections& record) {
    TractChoice choice;
    if (request.connections == ConnectionsScope::None)
        return choice;
    const bool byLobe = request.connections == ConnectionsScope::LobeTracts;
    if (byLobe)
        record.requestedLobes = request.lobes;
    const bool usable = TractCacheUsable(cache, creature, specification);
    const std::size_t tractCount = specification.tractDumpSizes.size();
    for (std::size_t i = 0; i < tractCount; ++i) {
        if (byLobe && request.lobes.empty())
            break;
        // Without a usable cache nothing is known about the joins, so the tract stays in the list.
        // With one, a single selected end is enough: for lobes 2 and 5, the pair (2, 7) is kept
        // and (3, 4) is skipped. The binary search needs request.lobes in ascending order.
        if (byLobe && usable && i < cache->lobePairs.size()) {
            const auto [source, destination] = cache->lobePairs[i];
            if (!std::binary_search(request.lobes.begin(), request.lobes.end(), source) &&
                !std::binary_search(request.lobes.begin(), request.lobes.end(), destination))
                continue;
        }
        choice.tracts.push_back(static_cast<std::int32_t>(i));
    }
    if (choice.tracts.empty() || !OnSharedMemory(connection))
        return choice;

    // Sizes come from the game: summed in 64 bits, saturating rather than wrapping.
    std::uint64_t estimate = kStateHeadroom;
    // Stops at UINT64_MAX in both sums. A wrapped total would come out small and let an oversized
    // list pass the capacity test below.
    const auto add = [&estimate](std::uint64_t size) {
        const std::uint64_t framed = size > UINT64_MAX - kTrailer ? UINT64_MAX : size + kTrailer;
        estimate = framed > UINT64_MAX - estimate ? UINT64_MAX : estimate + framed;
    };
    for (const std::uint64_t size : specification.lobeDumpSizes)
        add(size);
    for (const std::int32_t tract : choice.tracts)
        add(specification.tractDumpSizes[static_cast<std::size_t>(tract)]);
    // The state script still has to run when the tracts do not fit, so the list is emptied instead
    // of failing the read. Learning the pairs helps only a lobe selection that has no usable
    // cache; in the other cases the list cannot be narrowed further and the note says so.
    if (connection.MaxRequestSize() < estimate) {
        if (!byLobe || usable)
            choice.note = std::string(kTractsAndLobesTooLarge);
        else
            choice.findLobePairs = true;
        choice.tracts.clear();
    }
    return choice;
}

std::vector<std::uint32_t> LobeNeuronCounts(const std::vector<BrainLobe>& lobes) {
    std::vector<std::uint32_t> counts;
    counts.reserve(lobes.size());
    for (const BrainLobe& lobe : lobes)
        counts.push_back(static_cast<std::uint32_t>(lobe.neurons.size()));
    return counts;
}

// The minimum reaches just past the four-byte dendrite count, so the count can be read before the
// full length is known. A version 0 dump with 2 dendrites is 273 + 44 * 2 = 361 bytes long.
// `length` is written only on success.
bool FrameTractDump(std::string_view rest, std::int32_t version, std::uint64_t& length) {
    if (version != 0 && version != 1)
        return false;
    const std::uint64_t minimum = version == 0 ? 264 : 552;
    const std::size_t countOffset = version == 0 ? 260 : 548;
    const std::uint64_t fixed = version == 0 ? 273 : 562;
    if (rest.size() < minimum)
        return false;
    const std::uint64_t count = DumpBytes::ReadUInt32(rest.data() + countOffset);
    // The cap also bounds the length worked out next: at 65025 dendrites a version 1 dump comes to
    // 2861662 bytes.
    if (count > kMaxDendrites)
        return false;
    const std::uint64_t whole = fixed + 44 * count;
    if (rest.size() < whole)
        return false;
    length = whole;
    return true;
}

// The world tick is written before and after the dumps. ReadTracts compares the two to tell
// whether the game moved on between the first dump and the last.
std::string TractReadScript(const GuardIdentity& guard, const std::vector<std::int32_t>& tracts) {
    std::string script = IdentityGuardScript(guard);
    script += "outs \"QLTRACTS1|\"\n";
    script += CaosNumberField("wtik");
    for (const std::int32_t tract : tracts)
        script += "brn: dmpt " + DecimalText(tract) + "\n";
    script += "outs \"ENDTRACTS|\"\n";
    script += CaosNumberField("wtik");
    script += ChangedTail();
    return script;
}

bool ReadTracts(CreatureConnection::IConnection& connection, const GuardIdentity& guard,
                const BrainSpecification& specification, const std::vector<BrainLobe>& lobes,
                const std::vector<std::int32_t>& tracts, std::vector<BrainDump::Tract>& out,
                std::int32_t& tick, std::string& error) {
    if (OnSharedMemory(connection)) {
        const std::uint64_t capacity = connection.MaxRequestSize();
        std::uint64_t estimate = kTractReplyFraming;
        for (const std::int32_t tract : tracts) {
            if (tract < 0 || static_cast<std::size_t>(tract) >= specification.tractDumpSizes.size()) {
                error = kInvalidTractReply;
                return false;
            }
            const std::uint64_t size = specification.tractDumpSizes[static_cast<std::size_t>(tract)];
            // The order of the tests keeps both subtractions from wrapping. With a capacity of
            // 1000, a first dump of 900 passes because 43 is not above 1000 - 9 - 900 = 91, and
            // the estimate becomes 952; a second dump of 40 then fails, since 952 is above 951.
            if (size > capacity || capacity - size < kTrailer || estimate > capacity - kTrailer - size) {
                error = kTractsTooLarge;
                return false;
            }
            estimate += size + kTrailer;
        }
    }

    std::string reply;
    int status = 0;
    if (!connection.Execute(TractReadScript(guard, tracts), reply, status)) {
        error = EngineReader::TransportErrorText(connection);
        return false;
    }
    if (reply == kChangedReply) {
        error = "Creature or world changed while reading tracts";
        return false;
    }
    // A cut reply comes back with a success result, so the status test below would let it through
    // and the parser would report a damaged dump instead of a full buffer.
    if (OnSharedMemory(connection) && FillsReplyBuffer(reply.size(), connection.MaxRequestSize())) {
        error = kTractsTooLarge;
        return false;
    }
    if (status != 0) {
        error = "Engine rejected the tract query: " + reply;
        return false;
    }

    // From here on a failure leaves -1 in `tick`; the failures above leave the caller's value
    // alone.
    tick = -1;
    FieldCursor cursor(reply);
    std::int32_t headerTick = 0;
    // A tick below the guard's would mean that the reply is older than the state it is meant to
    // belong to.
    if (reply.size() < 10 || !cursor.ConsumePrefix("QLTRACTS1|") || !cursor.NextInt(headerTick) ||
        headerTick < guard.worldTick) {
        error = kInvalidTractReply;
        return false;
    }

    const std::vector<std::uint32_t> counts = LobeNeuronCounts(lobes);
    std::vector<BrainDump::Tract> read;
    read.reserve(tracts.size());
    for (const std::int32_t listed : tracts) {
        std::uint64_t length = 0;
        if (!FrameTractDump(cursor.Rest(), specification.version, length)) {
            error = kIncompleteTractReply;
            return false;
        }
        // The dump gets its own cursor, limited to the framed length, so parsing cannot run on
        // into the next dump. The main cursor then advances by that same length, whatever the
        // parser consumed.
        FieldCursor dump(cursor.Data(), length);
        BrainDump::Tract tract;
        if (!ParseTractDump(dump, specification.version, counts, tract, error))
            return false;
        // FindJoiningTracts uses tractId as an index into its table, so an ID that differs from
        // the one asked for must not get past this point.
        if (tract.tractId != listed) {
            error = kTractIdsOutOfOrder;
            return false;
        }
        read.push_back(std::move(tract));
        cursor.Advance(length);
    }

    std::int32_t trailerTick = 0;
    if (!cursor.ConsumePrefix("ENDTRACTS|") || !cursor.NextInt(trailerTick) || trailerTick != headerTick ||
        !cursor.Empty()) {
        error = kTractTrailerMismatch;
        return false;
    }
    out = std::move(read);
    tick = headerTick;
    error.clear();
    return true;
}

bool ParseTractReply(FieldCursor& cursor, std::size_t count, std::int32_t version,
                     std::vector<TractSpan>& spans, std::int32_t& linksTick, std::string& error) {
    // Works on a copy, so that the caller's cursor stays put on failure. `linksTick` has no such
    // protection and may already be overwritten when a later step fails.
    FieldCursor work = cursor;
    if (work.Remaining() <= 8 || !work.ConsumePrefix("QLLINKS1|") || !work.NextInt(linksTick)) {
        error = kInvalidTractReply;
        return false;
    }
    std::vector<TractSpan> found;
    // 273 bytes is the shortest whole dump, so the text left bounds the reservation even when
    // `count` is far too large: 2730 bytes reserve at most 11 spans.
    found.reserve(std::min<std::uint64_t>(count, work.Remaining() / 273 + 1));
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t length = 0;
        if (!FrameTractDump(work.Rest(), version, length)) {
            error = kIncompleteTractReply;
            return false;
        }
        found.push_back({work.Data(), length});
        work.Advance(length);
    }
    std::int32_t trailerTick = 0;
    // Bytes after the trailer tick are accepted here, unlike in ReadTracts, because the rest of
    // the state reply follows the links part.
    if (work.Remaining() <= 8 || !work.ConsumePrefix("ENDLINKS|") || !work.NextInt(trailerTick) ||
        trailerTick != linksTick) {
        error = kTractTrailerMismatch;
        return false;
    }
    spans = std::move(found);
    cursor = work;
    error.clear();
    return true;
}

void ReadConnections(std::optional<TractCache>& cache, const CreatureIdentity& creature,
                     const BrainSpecification& specification, const std::vector<BrainLobe>& lobes,
                     const std::vector<std::int32_t>& tracts, const std::vector<TractSpan>& spans,
                     std::int32_t linksTick, std::int32_t snapshotTick, BrainConnections& record) {
    const std::vector<std::uint32_t> counts = LobeNeuronCounts(lobes);
    // Comparing the counts is enough when `tracts` holds distinct tract numbers, as the list from
    // ChooseTracts does. Position i is then tract i, which is the order the cached pairs need.
    const bool everyTract = tracts.size() == specification.tractDumpSizes.size();
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        FieldCursor dump(spans[i].data, spans[i].length);
        BrainDump::Tract tract;
        std::string error;
        if (!ParseTractDump(dump, specification.version, counts, tract, error) || i >= tracts.size() ||
            tract.tractId != tracts[i]) {
            // One bad dump discards the connections gathered from the earlier ones, so the record
            // does not show part of a brain as if it were complete. The cache keeps its old
            // content.
            record.connections.clear();
            record.note = error.empty() ? kTractIdsOutOfOrder : error;
            return;
        }
        if (everyTract)
            pairs.emplace_back(tract.source.lobe, tract.destination.lobe);
        for (const BrainDump::Dendrite& dendrite : tract.dendrites) {
            BrainConnection connection;
            connection.sourceLobe = tract.source.lobe;
            connection.sourceNeuron = dendrite.sourceNeuron;
            connection.destinationLobe = tract.destination.lobe;
            connection.destinationNeuron = dendrite.destinationNeuron;
            connection.group = tract.tractId;
            connection.weights = dendrite.weights;
            connection.sourceStateMask = tract.sourceStateMask;
            connection.hasSourceStateMask = tract.updateOrder != 0;
            record.connections.push_back(connection);
        }
    }
    // Connections from another tick than the snapshot's would not match its neuron values.
    // Returning here also skips the cache renewal.
    if (linksTick != snapshotTick) {
        record.connections.clear();
        record.note = "The game advanced while its connections were read";
        return;
    }
    record.worldTick = linksTick;
    record.tracts = tracts;
    if (everyTract)
        cache = TractCache{creature, specification.tractDumpSizes, std::move(pairs)};
}

// Collects the pairs in a local table and replaces the cache after the last batch, so a failure
// halfway leaves the old cache in place.
bool FindJoiningTracts(CreatureConnection::IConnection& connection, std::optional<TractCache>& cache,
                       const CreatureIdentity& creature, std::int32_t worldTick,
                       const BrainSpecification& specification, const std::vector<BrainLobe>& lobes,
                       std::string& error) {
    const GuardIdentity guard{creature, worldTick};
    const std::uint64_t budget = connection.MaxRequestSize();
    const std::vector<std::uint64_t>& sizes = specification.tractDumpSizes;
    std::vector<std::pair<std::int32_t, std::int32_t>> table(sizes.size(), {0, 0});

    std::vector<std::int32_t> batch;
    const auto readBatch = [&]() {
        std::vector<BrainDump::Tract> read;
        std::int32_t tick = 0;
        if (!ReadTracts(connection, guard, specification, lobes, batch, read, tick, error))
            return false;
        for (const BrainDump::Tract& tract : read)
            table[static_cast<std::size_t>(tract.tractId)] = {tract.source.lobe, tract.destination.lobe};
        batch.clear();
        return true;
    };
    std::uint64_t running = kBatchStart;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::uint64_t framed = sizes[i] > UINT64_MAX - kTrailer ? UINT64_MAX : sizes[i] + kTrailer;
        // With a budget of 1000 and three dumps of 400, the running size goes 64, 473, 882; the
        // third would make 1291, so the first two are read and the third starts a new batch. A
        // dump too big for the budget still gets a batch of its own, which ReadTracts refuses over
        // shared memory. The start of 64 lies above the 43 that ReadTracts counts, so a batch of
        // several dumps that fits here fits there too.
        if (!batch.empty() && (framed > UINT64_MAX - running || running + framed > budget)) {
            if (!readBatch())
                return false;
            running = kBatchStart;
        }
        batch.push_back(static_cast<std::int32_t>(i));
        running = framed > UINT64_MAX - running ? UINT64_MAX : running + framed;
    }
    if (!batch.empty() && !readBatch())
        return false;
    cache = TractCache{creature, sizes, std::move(table)};
    error.clear();
    return true;
}
