// One reading of a Creatures 2 game: camera focus, world, discovery with the roster, the choice of the
// creature to read, its capture and, when asked, its dendrites.

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "engine/classic/ClassicBrain.h"
#include "engine/classic/ClassicCreature.h"
#include "engine/classic/ClassicFields.h"
#include "engine/model/C2CaptureFields.h"
#include "engine/model/SteadyClock.h"
#include "engine/model/Vocabulary.h"
#include "engine/reader/DiscoveryReply.h"
#include "engine/reader/c2/C2Reader.h"
#include "labels/ClassicMetadata.h"
#include "labels/GameLabels.h"
#include "labels/Utf8.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

using C2Read::WorldIdentity;

namespace {

// A creature that cannot be read now: status 2, the rest of the snapshot kept.
void Unavailable(EngineSnapshot& working, EngineSnapshot& output, const std::string& message) {
    working.status = SnapshotStatus::NoCreature;
    ResetSnapshotWithError(working.creature, message);
    working.capturedAt = SteadyNow();
    output = working;
}

// One roster entry of the discovery reply; false for a bad field.
bool ReadRosterEntry(std::string_view& cursor, bool escapedNames, std::string& moniker, std::int32_t& unid,
                     std::int32_t& genus, std::string& name) {
    std::int32_t monikerValue = 0;
    if (!C2Read::NextReplyField(cursor, moniker) || !C2Read::ParseHexId(moniker, monikerValue) ||
        !C2Read::ParseIntField(cursor, unid) || unid <= 0 || !C2Read::ParseIntField(cursor, genus) ||
        genus < 0 || genus > 255) {
        return false;
    }
    if (escapedNames) {
        return C2Monitor::NextEscapedField(cursor, name);
    }
    return C2Read::ReadUntilAny(cursor, {"|ENTRY|", "|ENDROSTER|"}, name);
}

} // namespace

EngineSnapshot C2Reader::Read(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                              const InspectionRequest& request) {
    EngineSnapshot working;
    EngineSnapshot output;
    working.game = GameKind::Creatures2;
    working.pinned = pinned;
    working.inspection.request = request;
    working.catalogue = catalogue_;
    try {
        if (ReadCycle(stop, pinned, request, working, output)) {
            return working;
        }
    } catch (const std::exception& error) {
        C2Read::FailReading(working, output, error.what());
    }
    return output;
}

bool C2Reader::ReadCycle(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                         const InspectionRequest& request, EngineSnapshot& working, EngineSnapshot& output) {
    auto fail = [&](const std::string& message) {
        C2Read::FailReading(working, output, message);
        return false;
    };
    if (stop.load()) {
        return fail("Stopping C2 connection");
    }
    const std::uint64_t loadCount = C2Labels().LoadGeneration();
    if (loadCount != catalogueLoadCount_) {
        catalogue_ = MakeC2Catalogue();
        catalogueLoadCount_ = loadCount;
    }
    working.catalogue = catalogue_;
    if (rejection_) {
        return fail(*rejection_);
    }
    if (pinned && (pinned->uniqueId < 1 || pinned->moniker.empty())) {
        return fail("Invalid pinned C2 identity");
    }
    ExecuteContext context(stop, *this);
    if (!SendCameraFocus(context, request, working, output)) {
        return false;
    }

    const std::string& discovery = DiscoveryMacro(pinned);
    // The world's INFO is asked first and answered, on the world probe's thread and a connection of
    // its own, while the discovery macro runs: the two round trips overlap rather than follow each
    // other. The discovery's outcome is read only once the world is known, so a world that cannot be
    // identified leaves no trace of it.
    const bool sentAhead = AskWorldProbe();
    ExecuteContext::Sent sent;
    if (sentAhead) {
        sent = context.SendForm(discovery, false);
    }
    const WorldIdentity world = IdentifySocketWorld(working.engines, sentAhead ? &worldProbe_ : nullptr);
    if (!working.engines.empty()) {
        C2Read::PortChoice(working, output);
        return false;
    }
    if (!sentAhead) {
        sent = context.SendForm(discovery, false);
    }
    std::string reply;
    std::string error;
    if (!context.Classify(sent, reply, error)) {
        return fail(error);
    }
    std::string_view cursor(reply);
    constexpr std::string_view header = "QLC2DISC1|";
    std::int32_t tick = 0;
    std::int32_t paused = 0;
    if (cursor.substr(0, header.size()) != header) {
        return fail("Invalid C2 discovery header");
    }
    cursor.remove_prefix(header.size());
    if (!C2Read::ParseIntField(cursor, tick) || tick < 0 || !C2Read::ParseIntField(cursor, paused) ||
        (paused != 0 && paused != 1)) {
        return fail("Invalid C2 discovery header");
    }
    const std::int32_t build = context.Build();
    working.engineBuild = build;

    const bool rewound = lastWorldTick_ && tick < *lastWorldTick_;
    if (rewound || (lastWorldIdentity_ && !(*lastWorldIdentity_ == world)) ||
        (lastBuild_ && *lastBuild_ != build)) {
        ++connectionCounter_;
        capture_ = C2Details::Capture();
        lobeCountKnown_ = false;
        lobeCount_ = 0;
    }
    lastWorldIdentity_ = world;
    lastBuild_ = build;
    lastWorldTick_ = tick;
    const std::string key = ConnectionKey(world);
    working.worldName = world.valid ? world.world : "World identity unavailable";
    working.paused = paused != 0;

    // The roster.
    const bool escapedNames = build >= 46;
    constexpr const char* ambiguousRoster = "Invalid or ambiguous C2 creature roster";
    // Room for every entry the reply could hold, so that growing the roster copies no entry's name.
    std::size_t entries = 0;
    for (std::size_t at = cursor.find("ENTRY|"); at != std::string_view::npos;
         at = cursor.find("ENTRY|", at + 6))
        ++entries;
    const std::size_t first = working.roster.size();
    working.roster.reserve(first + entries);
    if (rosterNames_.size() < entries)
        rosterNames_.resize(entries);
    // A moniker or unid that comes twice is looked for among the entries read so far only where the
    // roster ends, well or short, rather than in sets grown entry by entry: a duplicate lies before
    // that end, so the roster still fails as ambiguous rather than as incomplete.
    const auto ambiguous = [&] {
        rosterUnids_.clear();
        rosterMonikers_.clear();
        for (std::size_t i = first; i < working.roster.size(); ++i) {
            rosterUnids_.push_back(working.roster[i].identity.uniqueId);
            rosterMonikers_.push_back(working.roster[i].identity.moniker);
        }
        std::sort(rosterUnids_.begin(), rosterUnids_.end());
        std::sort(rosterMonikers_.begin(), rosterMonikers_.end());
        return std::adjacent_find(rosterUnids_.begin(), rosterUnids_.end()) != rosterUnids_.end() ||
               std::adjacent_find(rosterMonikers_.begin(), rosterMonikers_.end()) != rosterMonikers_.end();
    };
    for (std::size_t at = 0;; ++at) {
        if (cursor.size() < 6) {
            return fail(ambiguous() ? ambiguousRoster : "Incomplete C2 creature roster");
        }
        if (cursor.substr(0, 6) != "ENTRY|") {
            break;
        }
        cursor.remove_prefix(6);
        std::string moniker;
        std::string& name = rosterNames_[at];
        std::int32_t unid = 0;
        std::int32_t genus = 0;
        if (!ReadRosterEntry(cursor, escapedNames, moniker, unid, genus, name)) {
            return fail(ambiguousRoster);
        }
        // Made in its place in the roster: a wxString has no move, so a moved entry copies its name.
        CreatureEntry& entry = working.roster.emplace_back();
        entry.identity.worldName = key;
        entry.identity.moniker = std::move(moniker);
        entry.identity.uniqueId = unid;
        DecodeGameTextInto(entry.name, name);
        entry.genus = genus;
    }
    if (ambiguous()) {
        return fail(ambiguousRoster);
    }
    if (cursor.substr(0, 10) != "ENDROSTER|") {
        return fail("Incomplete C2 creature roster");
    }
    cursor.remove_prefix(10);

    if (pinned && (pinned->worldName != key || rewound)) {
        Unavailable(working, output,
                    "The pinned creature is from an earlier world or connection. Choose a creature again.");
        return false;
    }
    if (cursor == "NONE|ENDDISC") {
        Unavailable(working, output, pinned ? "Pinned C2 creature unavailable" : "No C2 creature selected");
        return false;
    }
    Selection selected;
    std::int32_t selectedMoniker = 0;
    constexpr std::string_view selectedWord = "SELECTED|";
    if (cursor.substr(0, selectedWord.size()) != selectedWord) {
        return fail("Invalid selected C2 creature identity");
    }
    cursor.remove_prefix(selectedWord.size());
    if (!C2Read::NextReplyField(cursor, selected.identity.moniker) ||
        !C2Read::ParseHexId(selected.identity.moniker, selectedMoniker) ||
        !C2Read::ParseIntField(cursor, selected.identity.uniqueId) || cursor != "ENDDISC") {
        return fail("Invalid selected C2 creature identity");
    }
    selected.identity.worldName = key;
    if (pinned && !SameCreature(selected.identity, *pinned)) {
        Unavailable(working, output, "Pinned C2 creature identity is unavailable");
        return false;
    }
    const auto entry = C2Read::FindRosterEntry(working.roster, selected.identity);
    if (entry == working.roster.end()) {
        return fail("Selected C2 creature is missing from the roster");
    }
    selected.genus = entry->genus;
    // The record keeps the name's own bytes, as the game sent them.
    selected.name = rosterNames_[static_cast<std::size_t>(entry - working.roster.begin()) - first];

    if (build < C2Read::kMonitorBuild) {
        const Runner guarded = [&context, build](const std::string& body, std::string& out,
                                                 std::string& message) {
            if (!context.ExecuteChecked(body, out, message, false)) {
                return false;
            }
            if (context.Build() != build) {
                message = "C2 engine build changed during capture";
                return false;
            }
            return true;
        };
        std::string stockError;
        if (ReadStockCreature(working, selected, world, tick, guarded, stockError)) {
            return true;
        }
        if (!working.engines.empty()) {
            C2Read::PortChoice(working, output);
            return false;
        }
        return fail(stockError);
    }

    if (C2Details::CaptureWorldText(capture_) != key ||
        C2Details::CaptureMoniker(capture_) != selected.identity.moniker ||
        C2Details::CaptureUnid(capture_) != selected.identity.uniqueId) {
        capture_ = C2Details::Capture();
        lobeCountKnown_ = false;
        lobeCount_ = 0;
    }
    CapturePlan plan;
    std::string captureReply;
    if (!SendCapture(context, selected, tick, request, plan, captureReply, working, output)) {
        return false;
    }
    std::shared_ptr<C2Monitor::Snapshot> record;
    const auto apply = [&] {
        return ApplyCapture(context, selected, world, tick, build, request, plan, captureReply, working,
                            output, record);
    };
    const bool wantsConnections = request.connections == ConnectionsScope::AllTracts;
    // The connection macro the capture's reading would lead to runs while a helper reads the capture:
    // the game is asked nothing it would not be, only sooner. Its reply is used only if the reading
    // leads to that very macro; otherwise it is dropped unread and the reading goes on as it would.
    std::string aheadMacro;
    ExecuteContext::Sent ahead;
    bool aheadSent = false;
    bool captured = false;
    if (wantsConnections && !stop.load() && LinksAhead(selected.identity, captureReply, aheadMacro)) {
        std::exception_ptr thrown;
        const std::function<void()> errand = [&] {
            try {
                captured = apply();
            } catch (...) {
                thrown = std::current_exception();
            }
        };
        crew_.Start(errand);
        ahead = context.Send(aheadMacro, true);
        aheadSent = true;
        crew_.Finish();
        if (thrown) {
            std::rethrow_exception(thrown);
        }
    } else {
        captured = apply();
    }
    if (!captured) {
        return false;
    }
    if (wantsConnections && !stop.load()) {
        const Runner gated = [&](const std::string& body, std::string& out, std::string& message) {
            if (aheadSent && body == aheadMacro) {
                aheadSent = false;
                return context.Classify(ahead, out, message);
            }
            return context.ExecuteChecked(body, out, message, true);
        };
        auto connections = std::make_shared<BrainConnections>();
        ReadConnections(*connections, selected.identity, record->worldTick, *record, gated);
        working.connections = std::move(connections);
    }
    working.classicDetails = PublishCapture();
    working.creatureRecord = record;
    working.paused = record->paused != 0;
    working.captured = selected.identity;
    working.status = SnapshotStatus::CreatureData;
    working.capturedAt = SteadyNow();
    lastWorldTick_ = record->worldTick;
    return true;
}

bool C2Reader::SendCameraFocus(ExecuteContext& context, const InspectionRequest& request,
                               EngineSnapshot& working, EngineSnapshot& output) {
    const ClassicSections& wish = request.classic;
    if (!firstCycleDone_) {
        // A request left over from before this connection does not move the camera.
        firstCycleDone_ = true;
        focusSerialHandled_ = wish.focusSerial;
        return true;
    }
    if (wish.focusSerial <= focusSerialHandled_) {
        return true;
    }
    if (wish.focusAgent == 0) {
        focusSerialHandled_ = wish.focusSerial;
        return true;
    }
    const std::string unid = DecimalText(wish.focusAgent);
    std::string reply;
    std::string error;
    FocusOutcome outcome;
    outcome.serial = wish.focusSerial;
    outcome.agent = wish.focusAgent;
    std::string message;
    if (context.ExecuteChecked("setv va00 xist " + unid + "\ndde: putv va00\ndoif va00 eq 1\ntarg " + unid +
                                   "\nsys: wtop\nsys: camt\nendi\ndde: puts [QLC2FOCUS1]\n",
                               reply, error, false)) {
        std::string_view cursor(reply);
        std::int32_t found = -1;
        if (C2Read::ParseIntField(cursor, found) && (found == 0 || found == 1) && cursor == "QLC2FOCUS1") {
            outcome.found = found == 1;
        } else {
            message = "Invalid C2 camera focus acknowledgement";
        }
    } else if (!rejection_) {
        C2Read::FailReading(working, output, error);
        return false;
    } else {
        message = error;
    }
    focusOutcome_ = outcome;
    focusMessage_ = message;
    hasFocusOutcome_ = true;
    focusSerialHandled_ = wish.focusSerial;
    if (rejection_) {
        C2Read::FailReading(working, output, *rejection_);
        return false;
    }
    return true;
}

void C2Reader::StoreFocus(C2Details::Capture& capture) const {
    if (!hasFocusOutcome_) {
        return;
    }
    C2Details::SetFocusOutcome(capture, focusOutcome_.serial, focusOutcome_.agent, focusOutcome_.found);
    if (!focusMessage_.empty()) {
        capture.sectionErrors["focus"] = focusMessage_;
        capture.sectionTicks.erase("focus");
    }
}

std::shared_ptr<const C2Details::Capture> C2Reader::PublishCapture() {
    // A copy that every snapshot has let go comes back to the pool, on whichever thread let it go last,
    // and is assigned over here, its lists and texts keeping their room; the lock orders the holders'
    // last reads before these writes.
    std::unique_ptr<C2Details::Capture> copy;
    {
        const std::lock_guard<std::mutex> lock(capturePool_->mutex);
        if (!capturePool_->free.empty()) {
            copy = std::move(capturePool_->free.back());
            capturePool_->free.pop_back();
        }
    }
    if (copy) {
        *copy = capture_;
    } else {
        copy = std::make_unique<C2Details::Capture>(capture_);
    }
    return std::shared_ptr<const C2Details::Capture>(
        copy.release(), [pool = capturePool_](const C2Details::Capture* done) {
            std::unique_ptr<C2Details::Capture> back(const_cast<C2Details::Capture*>(done));
            const std::lock_guard<std::mutex> lock(pool->mutex);
            if (pool->free.size() < CapturePool::Most) {
                pool->free.push_back(std::move(back));
            }
        });
}

const std::string& C2Reader::DiscoveryMacro(const std::optional<CreatureIdentity>& pinned) {
    DiscoveryMemo& memo = pinned ? pinnedDiscovery_ : unpinnedDiscovery_;
    if (memo.held && (!pinned || memo.unid == pinned->uniqueId)) {
        return memo.macro;
    }
    std::string discovery = "dde: puts [QLC2DISC1]\ndde: putv stik\ndde: putv paus\nenum 4 0 0\ndde: puts "
                            "[ENTRY]\ndde: getb monk\ndde: putv unid\ndde: putv gnus\ndoif vrsn ge 46\ndde: "
                            "mnam\nelse\ndde: getb cnam\nendi\nnext\ndde: puts [ENDROSTER]\n";
    if (pinned) {
        const std::string unid = DecimalText(pinned->uniqueId);
        discovery += "setv va00 0\ndoif xist " + unid + " eq 1\nsetv va00 " + unid + "\nendi\n";
    } else {
        discovery += "setv va00 norn\n";
    }
    discovery += "doif va00 ne 0\ntarg va00\ndoif fmly eq 4\ndde: puts [SELECTED]\ndde: getb monk\ndde: putv "
                 "unid\nelse\ndde: puts [NONE]\nendi\nelse\ndde: puts [NONE]\nendi\ndde: puts [ENDDISC]\n";
    memo.macro = ExecuteContext::MacroForm(discovery, false);
    memo.unid = pinned ? pinned->uniqueId : 0;
    memo.held = true;
    return memo.macro;
}
