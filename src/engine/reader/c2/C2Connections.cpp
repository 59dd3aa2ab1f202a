// The dendrites of a captured Creatures 2 brain in one guarded, gated macro: Creatures 2 has no tracts,
// so every connection is one dendrite, from its source neuron to the neuron that owns it.

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/DetailSections.h"
#include "engine/reader/c2/C2Reader.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

using C2Read::SectionKey;

namespace {

// The engine's limit on one macro's reply.
constexpr std::int64_t kMacroReplyLimit = 1000000;

// Fails the reading as a whole: whatever connections were gathered so far are dropped, and the
// output is replaced by an empty set that carries just the message in its note. The working set
// has been moved from afterwards, so each caller returns at once.
void SetConnectionsError(BrainConnections& working, BrainConnections& output, const std::string& message) {
    working = BrainConnections();
    working.note = message;
    output = std::move(working);
}

// A dendrite whose source is not a neuron of the captured brain, which fails the reading.
bool FromOutside(const C2Details::DendriteRecord& dendrite, const C2Monitor::Snapshot& record) {
    // A negative source lobe means no source at all and is not counted as outside; Connects drops
    // such a dendrite later. The neuron number is compared as an unsigned value, so a negative one
    // in a real lobe becomes huge and does count as outside.
    return dendrite.sourceLobe >= 0 &&
           (static_cast<std::size_t>(dendrite.sourceLobe) >= record.lobes.size() ||
            static_cast<std::size_t>(dendrite.sourceNeuron) >=
                record.lobes[static_cast<std::size_t>(dendrite.sourceLobe)].states.size());
}

// A dendrite that stands for a connection: one from a neuron, of some strength.
bool Connects(const C2Details::DendriteRecord& dendrite) {
    // Dendrites refused here are left out without failing the reading, unlike those that
    // FromOutside finds.
    return dendrite.sourceLobe >= 0 && dendrite.sourceNeuron >= 0 && dendrite.strength != 0;
}

// A connection macro sent ahead of its capture's reading is one whose reply is this far within the
// engine's limit, so that the dendrites the capture finds since the last reading cannot take it past.
constexpr std::int64_t kAheadReplyLimit = kMacroReplyLimit / 10 * 9;

// Below this many bytes a slice costs more to hand over than it saves.
constexpr std::size_t kSliceBytes = 8192;

} // namespace

// Writes the macro for one reading and, as a second result, fills in the plan's estimate of the
// reply's size. The plan's neuron and dendrite counts must be set beforehand, one entry of both
// for each lobe. The reply runs: header, tick, each lobe's dendrites followed by that lobe's
// marker, the tick again, and the end word.
std::string C2Reader::LinksMacro(const CreatureIdentity& identity, std::int32_t tick, LinksPlan& plan) {
    // The identity check leaves four conditions open, which the changed tail at the end closes.
    // The first tick is put out before any dendrite, to be compared with the one after the last.
    std::string macro =
        C2Read::IdentityCheckScript(identity, tick) + "dde: puts [QLC2LINKS1]\ndde: putv stik\n";
    plan.estimate = 64;
    for (std::size_t i = 0; i < plan.neurons.size(); ++i) {
        const std::int32_t lobe = static_cast<std::int32_t>(i);
        const auto neurons = static_cast<std::int64_t>(plan.neurons[i]);
        const std::string key = SectionKey("LINKS", lobe);
        // A lobe 0 with 40 neurons and 100 dendrites adds 7 + 400 + 3700 + 6 = 4113 bytes to the
        // estimate. The sum is made in 64 bits.
        plan.estimate += static_cast<std::int64_t>(key.size()) + 10 * neurons + 37 * plan.dendrites[i] + 6;
        // A lobe without neurons gets no loop but still gets its marker below, since the reader
        // looks for a marker for every lobe.
        if (neurons > 0) {
            // For each neuron the loop asks for type 0 and then type 1, so the section holds two
            // parts a neuron, with neuron n and type t at part 2n + t. Both ways of reading the
            // reply number the parts by this order.
            macro += "setv va01 0\nreps " + DecimalText(neurons) + "\ndde: mden " + DecimalText(lobe) +
                     " va01 0\ndde: mden " + DecimalText(lobe) + " va01 1\naddv va01 1\nrepe\n";
        }
        // The marker comes after the dendrites it names, because SkipToMarker hands back the text
        // that lies before a marker.
        macro += C2Read::MarkerLine(key);
    }
    macro += "dde: putv stik\ndde: puts [ENDLINKS]\n" + C2Read::ChangedTail();
    return macro;
}

// Makes the connection macro from a capture's raw reply, before that capture has been read, using
// the lobe sizes remembered from the last ReadConnections. It returns false, leaving the macro
// untouched, when no plan is held, when the plan is for another creature, or when the reply might
// grow too long.
bool C2Reader::LinksAhead(const CreatureIdentity& identity, const std::string& captureReply,
                          std::string& macro) {
    const auto same = [&identity](const CreatureIdentity& other) {
        return other.worldName == identity.worldName && other.moniker == identity.moniker &&
               other.uniqueId == identity.uniqueId;
    };
    // The limit here is 900000 bytes, which leaves 100000 for growth: at 37 bytes a dendrite, room
    // for about 2700 new ones.
    if (!linksPlan_ || !same(linksPlan_->identity) || linksPlan_->estimate > kAheadReplyLimit) {
        return false;
    }
    // The capture's tick, which its reading takes from the same place.
    std::string_view cursor(captureReply);
    constexpr std::string_view header = "QLC2CAP2|";
    std::int32_t tick = 0;
    if (cursor.substr(0, header.size()) != header) {
        return false;
    }
    cursor.remove_prefix(header.size());
    if (!C2Read::ParseIntField(cursor, tick)) {
        return false;
    }
    // A copy, because LinksMacro writes the estimate into the plan it is given and the remembered
    // one is to stay as it was.
    LinksPlan plan = *linksPlan_;
    macro = LinksMacro(identity, tick, plan);
    return true;
}

// Reads all lobes' sections on several threads and appends their connections in the order a plain
// reading gives. On false, neither the cursor nor the working set has been changed, so
// ReadConnections can read the same text again lobe by lobe and find the message for a fault.
bool C2Reader::ReadDendritesSliced(std::string_view& cursor, const C2Monitor::Snapshot& record,
                                   BrainConnections& working) {
    // With no helpers the division into slices would gain nothing.
    const unsigned threads = crew_.Helpers() + 1;
    if (threads < 2) {
        return false;
    }
    // The search for markers moves this copy; the caller's cursor is set from it at the very end,
    // once nothing can fail any more.
    std::string_view rest = cursor;
    std::vector<std::string_view> sections(record.lobes.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < record.lobes.size(); ++i) {
        if (!C2Read::SkipToMarker(rest, SectionKey("LINKS", static_cast<std::int32_t>(i)), sections[i])) {
            return false;
        }
        total += sections[i].size();
    }
    // Under 16384 bytes there are not two slices' worth of text. The test also keeps the divisor
    // below at 2 or more. With 4 threads, 400000 bytes give min(16, 48) = 16 slices of 25000
    // bytes, while 100000 bytes give min(16, 12) = 12 slices of 8333.
    if (total < 2 * kSliceBytes) {
        return false;
    }
    // Four slices a thread, so that one which starts late or reads slowly (a helper reads the reply
    // from another processor's cache, at about half the speed) is made up by the others.
    const std::size_t target = total / std::min<std::size_t>(4 * threads, total / kSliceBytes);
    // The slices are kept between readings so that their buffers are used again. The list grows
    // but is not shrunk here, so entries from count onwards may be left from an earlier reading
    // and must not be looked at.
    std::vector<DendriteSlice>& slices = dendriteSlices_;
    std::size_t count = 0;
    const auto add = [&](std::size_t lobe, std::size_t begin, std::size_t end) {
        if (slices.size() <= count) {
            slices.resize(count + 1);
        }
        DendriteSlice& slice = slices[count++];
        slice.lobe = static_cast<std::int32_t>(lobe);
        slice.section = sections[lobe];
        slice.begin = begin;
        slice.end = end;
    };
    for (std::size_t lobe = 0; lobe < sections.size(); ++lobe) {
        const std::string_view section = sections[lobe];
        std::size_t begin = 0;
        // Cutting stops once the rest is at most one and a half targets, so that no lobe ends in a
        // tiny slice. With a target of 10000, a section of 24000 is cut near 10000 and the
        // remaining 14000 or so stay whole.
        while (section.size() - begin > target + target / 2) {
            // Cuts fall where a part starts, so that one part's dendrites are not divided between
            // two slices. When no further start is found, the rest of the section stays in one
            // slice.
            const std::size_t cut = C2Details::NextDendritePartStart(section, begin + target);
            if (cut == std::string_view::npos) {
                break;
            }
            add(lobe, begin, cut);
            begin = cut;
        }
        // Added even for an empty section, so every lobe has at least one slice and its number of
        // parts gets checked below.
        add(lobe, begin, section.size());
    }

    // Each slice makes its own connections while its records are at hand, numbering the neurons and
    // types from its own first part; they are renumbered as they are put together, once the parts
    // before each slice are counted.
    crew_.Run(count, [&slices, &record](std::size_t i) {
        // A task writes to its own slice alone and just reads the record, so the tasks need no
        // lock. The list of slices must not be resized while they run.
        DendriteSlice& slice = slices[i];
        slice.connections.clear();
        slice.read = C2Details::ReadDendritePartsBetween(slice.section, slice.begin, slice.end, slice.records,
                                                         slice.partEnds);
        std::size_t begin = 0;
        // Each entry of partEnds is the index just past that part's last record, so a part begins
        // where the one before it ended, and an empty part has equal bounds.
        for (std::size_t part = 0; part < slice.partEnds.size() && slice.read; ++part) {
            // Part 5 of a slice is neuron 2, type 1, counted from the slice's first part.
            const auto neuron = static_cast<std::int32_t>(part / 2);
            const auto type = static_cast<std::int32_t>(part % 2);
            for (std::size_t at = begin; at < slice.partEnds[part]; ++at) {
                const C2Details::DendriteRecord& dendrite = slice.records[at];
                if (FromOutside(dendrite, record)) {
                    // The break leaves the inner loop, and the cleared flag then stops the outer
                    // one.
                    slice.read = false;
                    break;
                }
                if (Connects(dendrite)) {
                    slice.connections.push_back(
                        C2Details::ConnectionOfDendrite(dendrite, slice.lobe, neuron, type));
                }
            }
            begin = slice.partEnds[part];
        }
    });
    // Counts the parts that come before each slice within its own lobe, starting again from zero
    // at a new lobe.
    std::size_t parts = 0;
    for (std::size_t i = 0; i < count; ++i) {
        DendriteSlice& slice = slices[i];
        if (!slice.read) {
            return false;
        }
        if (i == 0 || slices[i - 1].lobe != slice.lobe) {
            parts = 0;
        }
        slice.partBase = parts;
        parts += slice.partEnds.size();
        // At a lobe's last slice the parts must come to two for each neuron. Any other number
        // would attach dendrites to the wrong neurons, so the sliced reading is given up.
        if ((i + 1 == count || slices[i + 1].lobe != slice.lobe) &&
            parts != 2 * record.lobes[static_cast<std::size_t>(slice.lobe)].states.size()) {
            return false;
        }
    }
    // The working set is first touched here, after all slices have passed. Going through them in
    // order keeps the connections sorted by lobe, neuron and type.
    for (std::size_t i = 0; i < count; ++i) {
        const DendriteSlice& slice = slices[i];
        const std::size_t first = working.connections.size();
        working.connections.insert(working.connections.end(), slice.connections.begin(),
                                   slice.connections.end());
        // A lobe's first slice already has the right numbers.
        if (slice.partBase == 0) {
            continue;
        }
        for (auto it = working.connections.begin() + static_cast<std::ptrdiff_t>(first);
             it != working.connections.end(); ++it) {
            // Turns the slice's own neuron and type back into a part number and shifts it by the
            // parts before the slice. With 7 parts before it, neuron 1 of type 0 is part 7 + 2 + 0
            // = 9, which is neuron 4 of type 1: an odd base changes the type as well.
            const std::size_t part = slice.partBase + 2 * static_cast<std::size_t>(it->destinationNeuron) +
                                     static_cast<std::size_t>(it->group);
            it->destinationNeuron = static_cast<std::int32_t>(part / 2);
            it->group = static_cast<std::int32_t>(part % 2);
        }
    }
    cursor = rest;
    return true;
}

// Reads every connection of the captured creature with one macro. The output is replaced once,
// either by the complete set or by an empty one with a note, and is never left half filled. The
// record gives the lobe and neuron counts, while the dendrite counts come from the lobe details
// held in capture_.
void C2Reader::ReadConnections(BrainConnections& output, const CreatureIdentity& identity, std::int32_t tick,
                               const C2Monitor::Snapshot& record, const Runner& execute) {
    BrainConnections working;
    LinksPlan plan;
    std::int64_t dendriteCount = 0;
    for (std::size_t i = 0; i < record.lobes.size(); ++i) {
        const std::int32_t lobe = static_cast<std::int32_t>(i);
        const auto properties = capture_.lobeDetails.find(lobe);
        if (properties == capture_.lobeDetails.end()) {
            SetConnectionsError(working, output,
                                "Connections load once this creature's lobe properties have been captured");
            return;
        }
        plan.neurons.push_back(record.lobes[i].states.size());
        plan.dendrites.push_back(properties->second.dendriteCount);
        dendriteCount += properties->second.dendriteCount;
    }
    // The macro is made before the size is tested because making it is what fills in the estimate.
    const std::string macro = LinksMacro(identity, tick, plan);
    if (plan.estimate > kMacroReplyLimit) {
        SetConnectionsError(working, output,
                            "This brain's dendrites could exceed the engine's 1000000-byte macro reply");
        return;
    }
    // Remembered before the macro is sent, so LinksAhead can use the plan even if this reading
    // fails. A plan over the limit does not get this far, and the earlier one then stays.
    plan.identity = identity;
    linksPlan_ = std::move(plan);
    std::string reply;
    std::string error;
    if (!execute(macro, reply, error)) {
        SetConnectionsError(working, output, error);
        return;
    }
    if (reply == C2Read::kChangedReply) {
        SetConnectionsError(working, output, "C2 creature changed while reading connections");
        return;
    }
    std::string_view cursor(reply);
    constexpr std::string_view header = "QLC2LINKS1|";
    std::int32_t startTick = 0;
    if (cursor.substr(0, header.size()) != header) {
        SetConnectionsError(working, output, "Invalid C2 connection reply");
        return;
    }
    cursor.remove_prefix(header.size());
    // The macro's own guard asks for a tick no earlier than the given one, so an earlier tick
    // means a malformed reply.
    if (!C2Read::ParseIntField(cursor, startTick) || startTick < tick) {
        SetConnectionsError(working, output, "Invalid C2 connection reply");
        return;
    }
    // The dendrites of one neuron's type; false when one of them starts outside the captured brain.
    const auto addDendrites = [&](const C2Details::DendriteRecord* first,
                                  const C2Details::DendriteRecord* last, std::int32_t lobe,
                                  std::size_t neuron, int type) {
        // All the part's sources are checked before any of its connections is added. On failure
        // the output has already been set, so the caller has just to return.
        for (const C2Details::DendriteRecord* dendrite = first; dendrite != last; ++dendrite) {
            if (dendrite->sourceLobe >= 0 &&
                (static_cast<std::size_t>(dendrite->sourceLobe) >= record.lobes.size() ||
                 static_cast<std::size_t>(dendrite->sourceNeuron) >=
                     record.lobes[static_cast<std::size_t>(dendrite->sourceLobe)].states.size())) {
                SetConnectionsError(working, output, "C2 dendrite source is outside the captured brain");
                return false;
            }
        }
        for (const C2Details::DendriteRecord* dendrite = first; dendrite != last; ++dendrite) {
            if (dendrite->sourceLobe < 0 || dendrite->sourceNeuron < 0 || dendrite->strength == 0) {
                continue;
            }
            working.connections.push_back(
                C2Details::ConnectionOfDendrite(*dendrite, lobe, static_cast<std::int32_t>(neuron), type));
        }
        return true;
    };
    working.connections.reserve(static_cast<std::size_t>(dendriteCount));
    // The last reading's room, which a brain of about the same dendrites fills again.
    std::vector<C2Details::DendriteRecord>& records = dendriteRecords_;
    std::vector<std::size_t>& partEnds = dendritePartEnds_;
    // When the sliced reading succeeds, the loop below does not run at all and the cursor already
    // stands after the last lobe's marker. When it fails, the loop starts again from the first
    // lobe.
    const bool sliced = ReadDendritesSliced(cursor, record, working);
    for (std::size_t i = 0; i < record.lobes.size() && !sliced; ++i) {
        const std::int32_t lobe = static_cast<std::int32_t>(i);
        const std::size_t neurons = record.lobes[i].states.size();
        std::string_view section;
        if (!C2Read::SkipToMarker(cursor, SectionKey("LINKS", lobe), section)) {
            SetConnectionsError(working, output, "Incomplete C2 connection reply");
            return;
        }
        if (C2Details::ReadDendriteParts(section, 2 * neurons, records, partEnds)) {
            std::size_t begin = 0;
            for (std::size_t part = 0; part < partEnds.size(); ++part) {
                if (!addDendrites(records.data() + begin, records.data() + partEnds[part], lobe, part / 2,
                                  static_cast<int>(part % 2))) {
                    return;
                }
                begin = partEnds[part];
            }
            continue;
        }
        // A reply the one-pass reading does not take is split and parsed part by part, which names
        // the fault.
        std::vector<C2Monitor::DendriteReplyPart> parts;
        if (!C2Monitor::ParseDendriteReply(section, 2 * neurons, parts, error)) {
            SetConnectionsError(working, output, error);
            return;
        }
        for (std::size_t neuron = 0; neuron < neurons; ++neuron) {
            for (int type = 0; type < 2; ++type) {
                if (!C2Details::ParseDendriteRecords(parts[2 * neuron + static_cast<std::size_t>(type)],
                                                     records, error)) {
                    SetConnectionsError(working, output, error);
                    return;
                }
                if (!addDendrites(records.data(), records.data() + records.size(), lobe, neuron, type)) {
                    return;
                }
            }
        }
    }
    std::int32_t endTick = 0;
    // By either way of reading, the cursor now stands at the second tick. It must equal the first,
    // which shows that all the dendrites belong to one moment, and the end word must be all that
    // is left, which shows that the reply was not cut short.
    if (!C2Read::ParseIntField(cursor, endTick) || endTick != startTick || cursor != "ENDLINKS") {
        SetConnectionsError(
            working, output,
            "Incomplete C2 connection reply or simulation advanced during its instant script");
        return;
    }
    working.worldTick = startTick;
    output = std::move(working);
}
