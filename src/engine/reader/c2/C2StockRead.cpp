// The stock read of Creatures 2 builds 44 and earlier, which have no DDE monitor commands: one guarded
// macro for the core values, drives, chemicals and lobe layout, then one per chunk of at most 192 neurons.

#include <chrono>

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/ClassicBrain.h"
#include "engine/classic/ClassicCreature.h"
#include "engine/model/LobeWinners.h"
#include "engine/model/SteadyClock.h"
#include "engine/model/Vocabulary.h"
#include "engine/reader/c2/C2Reader.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

using C2Read::ParseIntField;

namespace {

// Neurons asked for in one macro: a lobe of 500 takes three, of 192, 192 and 116.
constexpr std::int32_t kChunk = 192;
constexpr std::int32_t kMaxStockLobeNeurons = 4096;

// Both ends are included.
bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

// Reads `header` + "|" off the front.
bool TakeHeader(std::string_view& cursor, std::string_view header) {
    // Asking for one character more than the header keeps the look at the "|" inside the text.
    // "QLC2STOCK1|57|0" leaves "57|0"; on a mismatch the cursor does not move.
    if (cursor.size() < header.size() + 1 || cursor.substr(0, header.size()) != header ||
        cursor[header.size()] != '|') {
        return false;
    }
    cursor.remove_prefix(header.size() + 1);
    return true;
}

} // namespace

// Runs the core macro, then the cell macros lobe by lobe, checks that the world is still the same,
// and only then fills the creature and the brain from the record. A failed check returns false
// with the snapshot's status not yet set. IdentifySocketWorld may throw, and that is not caught
// here.
bool C2Reader::ReadStockCreature(EngineSnapshot& snapshot, const Selection& selected,
                                 const C2Read::WorldIdentity& world, std::int32_t discoveryTick,
                                 const Runner& execute, std::string& error) {
    const std::int32_t build = snapshot.engineBuild;
    const CreatureIdentity& identity = selected.identity;
    // Opens the guard on creature and tick that ChangedTail closes at the end of the macro, so the
    // values in between are put out only while the creature is still the chosen one.
    std::string macro = C2Read::StockIdentityCheckScript(identity, discoveryTick);
    // va01 starts at -1 and takes `gend` only when the target is a norn, so for other creatures
    // the sex field reads -1.
    macro += "dde: puts [QLC2STOCK1]\nsetv va01 -1\ndoif targ eq norn\nsetv va01 gend\nendi\n";
    // The reply is positional, so this order must match the parsing below: `stik` is read as the
    // tick, `va01` as the sex and `ins#` as the instincts.
    for (const char* variable : {"stik", "paus", "va01", "cage", "camn", "dead", "aslp", "uncs", "ins#"}) {
        macro += std::string("dde: putv ") + variable + "\n";
    }
    // The parsing tests the same build bound. If the two differed, two fields would be missing or
    // left over and every drive after them would be read from the wrong place.
    if (build >= 42) {
        macro += "doif vrsn ge 42\ndde: putv voac\ndde: putv ivac\nendi\n";
    }
    // The 17 drives here and the 256 chemicals below must equal the sizes of the record's arrays,
    // since the parsing counts by those.
    for (int drive = 0; drive < 17; ++drive) {
        macro += "dde: putv driv " + DecimalText(drive) + "\n";
    }
    for (int chemical = 0; chemical < 256; ++chemical) {
        macro += "dde: putv chem " + DecimalText(chemical) + "\n";
    }
    // The lobe text comes without a count, so the LAYOUT marker shows where it stops, and END
    // proves that the reply was not cut short.
    macro += "dde: lobe\n" + C2Read::MarkerLine("LAYOUT") + "dde: puts [END]\n" + C2Read::ChangedTail();

    std::string reply;
    if (!execute(macro, reply, error)) {
        return false;
    }
    auto record = C2Read::MakeC2MonitorSnapshot();
    // The cursor, and the layout text cut from it, are views into `reply`, which the cell macros
    // below overwrite; both must be used up before the first of those is run.
    std::string_view cursor(reply);
    std::int32_t tick = 0;
    std::int32_t paused = 0;
    std::int32_t sex = 0;
    std::int32_t stage = 0;
    std::int32_t minutes = 0;
    std::int32_t dead = 0;
    std::int32_t asleep = 0;
    std::int32_t unconscious = 0;
    std::int32_t instincts = 0;
    // The fields are taken strictly in order and the first bad one ends the chain. A tick before
    // the discovery's is refused, and the limits of 1 and 255 let the values fit the record's
    // bytes later.
    if (!TakeHeader(cursor, "QLC2STOCK1") || !ParseIntField(cursor, tick) || tick < discoveryTick ||
        !ParseIntField(cursor, paused) || !InRange(paused, 0, 1) || !ParseIntField(cursor, sex) ||
        !ParseIntField(cursor, stage) || !ParseIntField(cursor, minutes) || minutes < 0 ||
        !ParseIntField(cursor, dead) || !InRange(dead, 0, 255) || !ParseIntField(cursor, asleep) ||
        !InRange(asleep, 0, 255) || !ParseIntField(cursor, unconscious) ||
        !ParseIntField(cursor, instincts) || instincts < 0) {
        // When the guard fails, the whole reply is the changed text, which fails at the header;
        // comparing it here tells a changed creature from a malformed reply.
        error = reply == C2Read::kChangedReply ? "C2 creature changed during capture"
                                               : "Invalid stock C2 creature reply";
        return false;
    }
    if (build >= 42) {
        std::int32_t action = 0;
        std::int32_t reflex = 0;
        if (!ParseIntField(cursor, action) || !InRange(action, 0, 15) || !ParseIntField(cursor, reflex) ||
            !(InRange(reflex, 0, 7) || reflex == 255)) {
            error = "Invalid C2 action or reflex reply";
            return false;
        }
        record->decision = action;
        // 255 stands for no reflex and is stored as -1: the fields 3 and 255 give decision 3 and
        // involuntary -1.
        record->involuntary = reflex == 255 ? -1 : reflex;
    }
    for (std::size_t drive = 0; drive < record->drives.size(); ++drive) {
        std::int32_t value = 0;
        // The range is checked before the value is narrowed to a byte, where 300 would silently
        // become 44.
        if (!ParseIntField(cursor, value) || !InRange(value, 0, 255)) {
            error = "Invalid stock C2 drive value";
            return false;
        }
        record->drives[drive] = static_cast<std::uint8_t>(value);
    }
    for (std::size_t chemical = 0; chemical < record->chemicals.size(); ++chemical) {
        std::int32_t value = 0;
        if (!ParseIntField(cursor, value) || !InRange(value, 0, 255)) {
            error = "Invalid stock C2 chemical value";
            return false;
        }
        record->chemicals[chemical] = static_cast<std::uint8_t>(value);
    }
    std::string_view layoutText;
    if (!C2Read::SkipToMarker(cursor, "LAYOUT", layoutText) || cursor != "END") {
        error = "Incomplete stock C2 creature reply";
        return false;
    }
    std::vector<C2Monitor::LobeGeometry> layout;
    if (!C2Monitor::ParseLobeLayout(layoutText, false, layout, error, 999)) {
        return false;
    }
    // Keeps `lobes` parallel to the layout, one entry for each lobe; a lobe without neurons keeps
    // empty lists and sends no macro.
    record->lobes.resize(layout.size());

    // The tick the next cell macro is guarded by. It moves on with each chunk, so a game that is
    // not paused can run on between macros while `tick` keeps the time of the core values.
    std::int32_t currentTick = tick;
    for (std::size_t lobe = 0; lobe < layout.size(); ++lobe) {
        // Widened before the multiplication so that a large width and height cannot overflow. The
        // limit that follows also makes the later cast back to 32 bits lossless.
        const std::int64_t count = static_cast<std::int64_t>(layout[lobe].width) * layout[lobe].height;
        if (count > kMaxStockLobeNeurons) {
            error = "Stock C2 lobe has too many neurons";
            return false;
        }
        C2Monitor::LobeBytes& bytes = record->lobes[lobe];
        for (std::int32_t start = 0; start < count; start += kChunk) {
            const std::int32_t size =
                std::min<std::int32_t>(kChunk, static_cast<std::int32_t>(count) - start);
            // The game does the loop: va01 starts at the chunk's first neuron and rises by one
            // each time. After the header and tick the reply holds seven numbers for each neuron,
            // so 1344 for a full chunk of 192.
            const std::string cells = C2Read::StockIdentityCheckScript(identity, currentTick) +
                                      "dde: puts [QLC2CELLS1]\ndde: putv stik\nsetv va01 " +
                                      DecimalText(start) + "\nreps " + DecimalText(size) + "\ndde: cell " +
                                      DecimalText(static_cast<std::int64_t>(lobe)) +
                                      " va01 0\naddv va01 1\nrepe\ndde: puts [END]\n" + C2Read::ChangedTail();
            if (!execute(cells, reply, error)) {
                return false;
            }
            std::string_view rest(reply);
            std::int32_t chunkTick = 0;
            bool good =
                TakeHeader(rest, "QLC2CELLS1") && ParseIntField(rest, chunkTick) && chunkTick >= currentTick;
            for (std::int32_t i = 0; good && i < size; ++i) {
                std::int32_t output = 0;
                std::int32_t state = 0;
                good = ParseIntField(rest, output) && InRange(output, 0, 255) && ParseIntField(rest, state) &&
                       InRange(state, 0, 255);
                // These five values are not kept, but they must be read to bring the cursor to the
                // next neuron.
                for (int more = 0; good && more < 5; ++more) {
                    std::int32_t value = 0;
                    good = ParseIntField(rest, value) && InRange(value, 0, 65025);
                }
                if (good) {
                    // Appending in reply order makes the position in the list the neuron's number
                    // in its lobe, across chunk borders too.
                    bytes.outputs.push_back(static_cast<std::uint8_t>(output));
                    bytes.states.push_back(static_cast<std::uint8_t>(state));
                }
            }
            // Anything but END at this point means that the reply held more or fewer fields than
            // were asked for.
            if (!good || rest != "END") {
                error = C2Read::StockBrainErrorText(reply);
                return false;
            }
            currentTick = chunkTick;
        }
    }

    // The read is spread over many macros, so the world is asked for again before anything is
    // published. `engines` must be empty on entry, because an entry in it is taken to mean that
    // several games now answer.
    const C2Read::WorldIdentity again = IdentifySocketWorld(snapshot.engines);
    if (!snapshot.engines.empty() || !(again == world)) {
        error = "C2 world or engine process changed during capture";
        return false;
    }
    record->readerText = world.world;
    record->readerNumbers = {static_cast<std::int32_t>(world.processId), world.valid ? 1 : 0};
    record->worldName = identity.worldName;
    record->moniker = identity.moniker;
    record->agentId = identity.uniqueId;
    record->classifierGenus = selected.genus;
    // The record carries the tick of the core values, not that of the last chunk, which goes to
    // `lastWorldTick_` below.
    record->worldTick = tick;
    record->engineBuild = build;
    record->paused = static_cast<std::uint8_t>(paused);
    record->sex = sex;
    record->lifeStage = stage;
    record->ageMinutes = minutes;
    record->hasAgeMinutes = true;
    record->dead = static_cast<std::uint8_t>(dead);
    record->asleep = static_cast<std::uint8_t>(asleep);
    record->unconscious = unconscious;
    record->instincts = instincts;
    record->name = selected.name;
    record->lobeLayout = std::move(layout);
    // Both build from the record, so everything they need, the moved layout included, has to be in
    // it by now. If the creature fails, the brain is not tried and `error` keeps the first
    // message.
    if (!ApplyC2Creature(snapshot.creature, *record, *catalogue_, error) ||
        !BuildC2Brain(snapshot.brain, *record, catalogue_, neuronNames_, error)) {
        return false;
    }
    NameNeurons(snapshot.creature, snapshot.brain, *catalogue_);
    // This path has no monitor capture, so a details record is made only when there is a camera
    // focus outcome to report.
    if (hasFocusOutcome_) {
        auto details = std::make_shared<C2Details::Capture>();
        StoreFocus(*details);
        snapshot.classicDetails = std::move(details);
    }
    snapshot.captured = identity;
    snapshot.paused = paused != 0;
    // Handed over only after the last use of `*record` above, since the move leaves the local
    // pointer empty.
    snapshot.creatureRecord = std::move(record);
    snapshot.status = SnapshotStatus::CreatureData;
    snapshot.capturedAt = SteadyNow();
    // Reached only by a complete read, so a failed one leaves the remembered tick as it was,
    // unless Classify cleared it.
    lastWorldTick_ = currentTick;
    return true;
}
