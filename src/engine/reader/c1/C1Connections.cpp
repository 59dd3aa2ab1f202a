/*
 * Builds the macro that has the engine list a brain's dendrites, and turns its reply into
 * connections. Both halves walk `lobeSizes` in index order and form the same LINKS section names,
 * so a reply must be parsed with the layout its macro was built from. The macro side checks
 * command count and estimated reply size; the parser cuts the text marker by marker, splits a
 * section into two blocks per neuron and drops rows that carry no link. Both hand over their
 * result last, so a failure leaves the caller's macro or connections as they were.
 */
#include "engine/reader/c1/C1Connections.h"

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/DetailSections.h"
#include "engine/reader/c1/C1Capture.h"
#include "engine/reader/c1/C1Macros.h"
#include "engine/reader/c1/C1Replies.h"

#include <charconv>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace C1Connections {
namespace {

bool Fail(std::string& error, std::string_view text) {
    error.assign(text);
    return false;
}

} // namespace

bool BuildMacro(std::int32_t handle, const std::vector<std::int32_t>& lobeSizes,
                const std::map<std::int32_t, C2Details::LobeMetadata>& lobeDetails, std::string& macro,
                std::string& error) {
    // The preamble keeps the creature in var0, so the lobe loops below must count in var1.
    std::string body = C1Macros::C1TargetPreamble(handle) + "dde: puts [QLC1LINKS1],";
    std::uint64_t estimate = 64;
    for (std::size_t lobe = 0; lobe < lobeSizes.size(); ++lobe) {
        const auto number = static_cast<std::int32_t>(lobe);
        const auto details = lobeDetails.find(number);
        if (details == lobeDetails.end())
            return Fail(error, "Connections load once this creature's lobe properties have been captured");
        const std::int32_t neurons = lobeSizes[lobe];
        const std::string name = C1Capture::SectionName("LINKS", number);
        // Four commands repeat per neuron: the read of type 0, that of type 1, the increment and
        // repe. A lobe of 40 neurons costs 2 + 4 * 40 = 162 commands before its marker. An empty
        // lobe gets no loop but keeps its marker, which the parser requires.
        if (neurons > 0)
            body += "setv var1 0,reps " + DecimalText(neurons) + ",dde: mden " + DecimalText(number) +
                    " var1 0,dde: mden " + DecimalText(number) + " var1 1,addv var1 1,repe,";
        body += C1Capture::SectionMarker(name);
        const std::uint64_t dendrites =
            details->second.dendriteCount > 0 ? static_cast<std::uint64_t>(details->second.dendriteCount) : 0;
        // Lobe 3 with 40 neurons and 100 dendrites adds 7 + 400 + 3700 + 6 = 4113 bytes; the 6
        // covers the five characters the marker puts around the name.
        estimate +=
            name.size() + 10 * static_cast<std::uint64_t>(neurons > 0 ? neurons : 0) + 37 * dendrites + 6;
    }
    body += "dde: puts [ENDLINKS],";
    // Completes the doif the preamble left open, so it must follow ENDLINKS and precede the gate's
    // own else.
    body += C1Macros::kCreatureMissing;
    std::string gated = C1Macros::BuildGateScript(body);
    if (C1Macros::CountCommands(gated) > C1Macros::kMaxCommands)
        return Fail(error, "Reading every dendrite of this brain needs more than the C1 engine's " +
                               DecimalText(C1Macros::kMaxCommands) + " commands per macro");
    if (estimate > C1Macros::kMaxReplyBytes)
        return Fail(error, "This brain's dendrites could exceed the engine's " +
                               DecimalText(C1Macros::kMaxReplyBytes) + "-byte macro reply");
    macro = std::move(gated);
    return true;
}

bool ParseReply(std::string_view reply, const std::vector<std::int32_t>& lobeSizes,
                std::vector<BrainConnection>& connections, std::string& error) {
    std::string_view rest = C1Replies::DropTrailingNuls(reply);
    std::int32_t build = 0;
    if (!C1Replies::ReadGateReply(rest, build, error))
        return false;
    if (rest == "QLC1GONE")
        return Fail(error, "C1 creature disappeared while reading connections");
    constexpr std::string_view header = "QLC1LINKS1|";
    if (rest.substr(0, header.size()) != header)
        return Fail(error, "Invalid C1 connection reply");
    rest.remove_prefix(header.size());

    std::vector<BrainConnection> read;
    for (std::size_t lobe = 0; lobe < lobeSizes.size(); ++lobe) {
        const auto number = static_cast<std::int32_t>(lobe);
        const std::string marker = "~QL~" + C1Capture::SectionName("LINKS", number) + "|";
        // The search starts after the previous marker, so sections out of lobe order are rejected
        // as incomplete.
        const std::size_t found = rest.find(marker);
        if (found == std::string_view::npos)
            return Fail(error, "Incomplete C1 connection reply");
        const std::string_view text = rest.substr(0, found);
        rest.remove_prefix(found + marker.size());

        const std::size_t neurons = lobeSizes[lobe] > 0 ? static_cast<std::size_t>(lobeSizes[lobe]) : 0;
        std::vector<C2Monitor::DendriteReplyPart> blocks;
        if (!C2Monitor::ParseDendriteReply(text, 2 * neurons, blocks, error))
            return false;
        for (std::size_t neuron = 0; neuron < neurons; ++neuron) {
            for (int type = 0; type < 2; ++type) {
                std::vector<C2Details::DendriteRecord> rows;
                // Blocks alternate type 0 and type 1 as the macro's loop wrote them: neuron 3,
                // type 1 is block 2 * 3 + 1 = 7.
                if (!C2Details::ParseDendriteRecords(blocks[2 * neuron + static_cast<std::size_t>(type)],
                                                     rows, error))
                    return false;
                // Sources are checked before rows are filtered, so one outside the layout rejects
                // the reply even at strength 0. A negative lobe, or a negative neuron in a known
                // lobe, passes here and is skipped below.
                for (const C2Details::DendriteRecord& row : rows) {
                    if (row.sourceLobe >= 0 &&
                        (static_cast<std::size_t>(row.sourceLobe) >= lobeSizes.size() ||
                         row.sourceNeuron >= lobeSizes[static_cast<std::size_t>(row.sourceLobe)]))
                        return Fail(error, "C1 dendrite source is outside the captured brain");
                }
                for (const C2Details::DendriteRecord& row : rows) {
                    if (row.sourceLobe < 0 || row.sourceNeuron < 0 || row.strength == 0)
                        continue;
                    read.push_back(C2Details::ConnectionOfDendrite(row, number,
                                                                   static_cast<std::int32_t>(neuron), type));
                }
            }
        }
    }
    // An exact match catches both a reply cut short after the last marker and stray text behind
    // the end mark.
    if (rest != "ENDLINKS")
        return Fail(error, "Incomplete C1 connection reply");
    connections = std::move(read);
    error.clear();
    return true;
}

} // namespace C1Connections
