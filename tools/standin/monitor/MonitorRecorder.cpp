/*
 * Writes a creature's state as text fields closed by "|" and keeps the newest event records of one
 * session in a bounded deque. Events and Ledger first call CatchUp, which asks Session whether the
 * session still stands and then makes the records for the ticks gone by since the last call.
 * Nothing is recorded between calls, so a batch of new records shows the creature as it is at that
 * moment. InstinctQueue and Knowledge read just the creature they are given and touch no session
 * state.
 */
#include "standin/monitor/MonitorRecorder.h"

#include "standin/world/World.h"

#include <algorithm>
#include <charconv>

namespace Standin {
namespace {

// Fields as the engine writes them: decimal, each closed by "|", floats in their shortest form.
class Fields {
public:
    // A 64-bit value takes at most 20 characters with its sign, so to_chars cannot run out of room
    // here.
    Fields& Int(std::int64_t value) {
        char buffer[24];
        text_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        text_ += '|';
        ++count_;
        return *this;
    }
    Fields& Real(double value) {
        char buffer[64];
        // The shortest form depends on the type: 0.1f widened to double would print as
        // 0.10000000149011612, while as a float it prints as 0.1.
        text_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value)).ptr);
        text_ += '|';
        ++count_;
        return *this;
    }
    Fields& Double(double value) {
        char buffer[64];
        text_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        text_ += '|';
        ++count_;
        return *this;
    }
    // The value goes in unescaped, so it must not hold a "|" itself, or the text would have more
    // fields than Count tells.
    Fields& Text(const std::string& value) {
        text_ += value;
        text_ += '|';
        ++count_;
        return *this;
    }
    const std::string& Str() const { return text_; }
    std::size_t Count() const { return count_; }

private:
    std::string text_;
    std::size_t count_ = 0;
};

// Indexed by k % 11, so the order must match the cases in Payload. Each code has four letters,
// which the BadRecord fault relies on when it overwrites one in place.
const char* const kKinds[] = {"STIM", "DECN", "ATTN", "INVL", "LIFE", "AGED",
                              "INST", "KNOW", "CHEM", "DRIV", "RWRD"};

// World tick 1000 gives 2001. One world tick is two engine ticks, so Ledger's "- 2" means one
// world tick earlier.
std::int32_t EngineTick(const World& world) {
    return world.tick * 2 + 1;
}

void LearningOutcome(Fields& f, std::uint64_t k) {
    f.Int(static_cast<std::int64_t>(k % 10)).Int(static_cast<std::int64_t>(k % 20)).Int(-1).Int(1);
}

// Writes twelve fields: three groups of token, number and neuron, then decision, drive and amount.
// The INST record and the instinct queue share it, so their entries keep the same shape.
void InstinctEntry(Fields& f, const Creature& c, std::uint64_t k) {
    f.Text("visn").Int(2).Int(static_cast<std::int64_t>(k % 40));
    f.Text("noun").Int(5).Int(-1);
    f.Text("driv").Int(9).Int(static_cast<std::int64_t>(k % 20));
    f.Int(c.decision).Int(static_cast<std::int64_t>(k % 20)).Real(0.5);
}

void Payload(Fields& f, World& world, const Creature& c, std::uint64_t k) {
    // The agent attended to may have left the world since. Its id and classification are then all
    // written as 0, and the number of fields stays the same.
    const Agent* seen = world.Find(c.attentionAgent);
    const std::int32_t family = seen ? seen->family : 0;
    const std::int32_t genus = seen ? seen->genus : 0;
    const std::int32_t species = seen ? seen->species : 0;
    const std::uint32_t target = seen ? c.attentionAgent : 0;
    const float drive = c.drives[k % 20];
    // As 11 and 20 share no factor, each kind meets each of the 20 drives within 220 events.
    switch (k % 11) {
    case 0: // STIM
        f.Int(static_cast<std::int64_t>(k % 100)).Int(target).Int(family).Int(genus).Int(species).Int(1);
        f.Int(c.attention).Real(0.5).Int(c.decision).Real(0.25).Int(static_cast<std::int64_t>(k % 256));
        f.Real(1.0).Int(0).Int(static_cast<std::int64_t>(k % 4)).Int(0).Int(0);
        f.Int(148).Real(0.1).Real(0.05);
        LearningOutcome(f, k);
        // These 21 filler fields bring the STIM payload to 44, whatever k is.
        for (int i = 0; i < 3; ++i) {
            f.Int(0).Real(0).Real(0).Int(0).Int(-1).Int(-1).Int(-1);
        }
        break;
    case 1: // DECN
        f.Int(c.decision).Int((c.decision + 1) % 14).Int(c.decision).Int(0).Int(target).Int(c.attention);
        f.Int(static_cast<std::int64_t>(k % 4)).Int(1).Int(14);
        for (int i = 0; i < 14; ++i) {
            // The other values reach 0.65 at most (i = 13), so the decision taken stands out as
            // the highest.
            f.Real(i == c.decision ? 0.9 : 0.05 * i);
        }
        break;
    case 2: // ATTN
        f.Int(c.attention).Int((c.attention + 1) % 40).Int(0).Int(target).Int(family).Int(genus).Int(species);
        f.Int(0).Int(static_cast<std::int64_t>(k % 2));
        break;
    case 3: // INVL
        f.Int(static_cast<std::int64_t>(k % 8)).Real(0.75).Int(1);
        break;
    case 4: // LIFE
        // Successive LIFE events are 11 apart, so k changes between even and odd and the two
        // directions alternate: k = 4 writes 2 then 1, k = 15 writes 1 then 2.
        f.Int(k % 2 ? 1 : 2).Int(k % 2 ? 2 : 1).Int(0);
        break;
    case 5: // AGED
        f.Int(c.lifeStage).Int(c.lifeStage + 1);
        break;
    case 6: // INST
        InstinctEntry(f, c, k);
        f.Int(1).Int(c.decision).Int(c.instincts);
        break;
    case 7: // KNOW
        f.Int(static_cast<std::int64_t>(k % 20)).Int(c.attention).Int(c.decision).Real(drive);
        break;
    case 8: // CHEM
        // The index runs from 1 to 255 and skips chemical 0; k = 8 gives chemical 9. Above a level
        // of 0.9 the second amount is 0, since adding 0.1 would pass 1.
        f.Int(static_cast<std::int64_t>(k % 255 + 1))
            .Real(0.1)
            .Real(c.chemicals[k % 255 + 1] > 0.9f ? 0 : 0.1);
        break;
    case 9: // DRIV
        f.Int(static_cast<std::int64_t>(k % 20)).Int(static_cast<std::int64_t>(148 + k % 20)).Real(-0.1);
        // A drive of 0.1 or less can fall only by what is left of it: 0.04 gives -0.04.
        f.Real(drive > 0.1f ? -0.1 : -drive);
        LearningOutcome(f, k);
        break;
    default: // RWRD
        f.Int(static_cast<std::int64_t>(k % 30)).Int(static_cast<std::int64_t>(k % 2)).Int(204).Real(0.5);
        f.Real(0.1).Real(0.2).Int(2).Real(0.05).Int(2);
        f.Int(0).Int(1).Int(2).Real(0.5).Real(0.1).Real(0.125);
        f.Int(1).Int(3).Int(4).Real(0.25).Real(0.2).Real(0.25);
        break;
    }
}

} // namespace

// The end of a session is noticed here, on the next call, and not when it happens. A dead creature
// still in the world keeps its session, because FindCreature does not look at the dead flag.
std::uint32_t MonitorRecorder::Session(World& world) {
    if (session_ != 0 && (world.FindCreature(creature_) == nullptr || world.tick < recordedUpTo_)) {
        Shut();
    }
    return session_;
}

void MonitorRecorder::Open(World& world, std::uint32_t creature) {
    // Session comes first so that a session that has already ended is not taken for an open one on
    // the same creature.
    if (Session(world) != 0 && creature_ == creature) {
        return;
    }
    Shut();
    // Shut leaves sessionsMade_ alone, so a number is not given again to a later session, and the
    // first is 1 because 0 means none.
    session_ = ++sessionsMade_;
    creature_ = creature;
    openedAt_ = world.tick;
    // Recording starts from this tick; earlier ticks yield no events.
    recordedUpTo_ = world.tick;
    nextSequence_ = 1;
}

void MonitorRecorder::Shut() {
    session_ = 0;
    creature_ = 0;
    ring_.clear();
    nextSequence_ = 1;
}

// Needs an open session whose creature is in the world, as the pointer is used unchecked. CatchUp
// makes sure of both through Session.
std::string MonitorRecorder::MakeRecord(World& world, std::uint32_t sequence) {
    const Creature& c = *world.FindCreature(creature_);
    // made_ counts the records really made, across sessions, while the sequence also jumps over
    // lost events. The kinds therefore go on in turn after a gap.
    const std::uint64_t k = made_++;
    Fields payload;
    // Both branches write six fields, so a kind's own fields start at the same place whether or
    // not a script runs.
    if (c.scriptFamily >= 0) {
        payload.Int(c.scriptFamily).Int(c.scriptGenus).Int(c.scriptSpecies).Int(c.scriptEvent);
        payload.Int(creature_).Int(static_cast<std::int64_t>(k % 50));
    } else {
        payload.Int(-1).Int(-1).Int(-1).Int(-1).Int(0).Int(-1);
    }
    Payload(payload, world, c, k);
    Fields record;
    record.Int(sequence).Int(world.tick).Int(EngineTick(world)).Text(kKinds[k % 11]);
    // The payload is built before the head because its count stands here: INVL has 6 + 3 fields,
    // so its head reads like "4|1001|2003|INVL|9|".
    record.Int(static_cast<std::int64_t>(payload.Count()));
    return record.Str() + payload.Str();
}

void MonitorRecorder::CatchUp(World& world) {
    if (Session(world) == 0 || world.tick <= recordedUpTo_) {
        return;
    }
    const std::uint64_t ticks = static_cast<std::uint64_t>(world.tick - recordedUpTo_);
    recordedUpTo_ = world.tick;
    std::uint64_t count = ticks * config_.eventsPerTick;
    // Events beyond the ring's capacity would push each other out unread: they are lost.
    if (count > config_.ringCapacity) {
        // With a capacity of 20 and 30 events due, 10 numbers are skipped and 20 records made. The
        // gap in the numbers shows the reader that events were lost.
        nextSequence_ += static_cast<std::uint32_t>(count - config_.ringCapacity);
        // What the ring still holds is older than the events just skipped, so it has to go too.
        ring_.clear();
        count = config_.ringCapacity;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint32_t sequence = nextSequence_++;
        ring_.emplace_back(sequence, MakeRecord(world, sequence));
    }
    // Needed when the new events fit but the ring was partly full: 15 held and 10 new at a
    // capacity of 20 drop the 5 oldest.
    while (ring_.size() > config_.ringCapacity) {
        ring_.pop_front();
    }
}

// The chemical indexes the array directly and must be 0 to 255. CatchUp runs before session_ is
// read, since it may end the session.
std::string MonitorRecorder::Ledger(World& world, const Creature& c, std::int32_t chemical) {
    CatchUp(world);
    const std::int64_t ticks = std::max<std::int64_t>(1, world.tick - openedAt_);
    const double level = c.chemicals[static_cast<std::size_t>(chemical)];
    Fields f;
    // The 3 is the number of entries that follow, nine fields each. At level 0.5 after 100 ticks
    // the first amount is -0.05 and the second 0.2.
    f.Int(session_).Int(world.tick).Int(EngineTick(world)).Int(3);
    f.Int(chemical).Int(10).Int(0).Int(0).Int(0).Int(0).Double(-0.001 * level * static_cast<double>(ticks));
    f.Int(ticks).Int(EngineTick(world));
    f.Int(chemical).Int(5).Int(1).Int(2).Int(0).Int(0).Double(0.002 * static_cast<double>(ticks));
    f.Int(ticks / 2).Int(EngineTick(world) - 2);
    f.Int(chemical).Int(2).Int(2).Int(21).Int(10).Int(9).Double(0.25);
    f.Int(1).Int(EngineTick(world) - 4);
    return "MONCHEM1|" + f.Str();
}

std::string MonitorRecorder::InstinctQueue(const Creature& c) const {
    Fields f;
    const std::int32_t count = std::min<std::int32_t>(std::max<std::int32_t>(c.instincts, 0), 8);
    f.Int(c.asleep ? 0 : 1).Int(count);
    for (std::int32_t i = 0; i < count; ++i) {
        // The position takes the place of the event count, so repeated calls give the same entries
        // until the creature's decision changes.
        InstinctEntry(f, c, static_cast<std::uint64_t>(i));
    }
    return "MONINSQ1|" + f.Str();
}

std::string MonitorRecorder::Knowledge(const Creature& c) const {
    Fields f;
    f.Int(20);
    for (int i = 0; i < 20; ++i) {
        // Some rows hold -1 instead of a number: row 7 writes 9 and 7, row 4 writes -1 and 4, row
        // 14 writes -1 twice.
        f.Int(i % 5 == 4 ? -1 : (i * 7) % 40)
            .Int(i % 3 == 2 ? -1 : i % 14)
            .Real(c.drives[static_cast<std::size_t>(i)]);
    }
    return "MONKNOW1|" + f.Str();
}

std::string MonitorRecorder::Events(World& world, std::uint32_t after, std::uint64_t budget) {
    CatchUp(world);
    ++reads_;
    // Matches a single read, counted from the recorder's creation; reads made without a session
    // count as well.
    const bool chosen = config_.fault != MonitorConfig::Fault::None && reads_ == config_.faultAfter;
    Fields header;
    if (session_ == 0) {
        header.Int(0).Int(0).Int(0).Int(world.tick).Int(EngineTick(world));
        return "MONEVT1|" + header.Str() + "END|0|0|";
    }
    // What the reader already holds leaves the ring.
    while (!ring_.empty() && ring_.front().first <= after) {
        ring_.pop_front();
    }
    // Taken after the drain. An oldest number equal to the next one means an empty ring; one above
    // after + 1 means events were lost.
    header.Int(session_).Int(Oldest()).Int(nextSequence_).Int(world.tick).Int(EngineTick(world));
    std::string text = "MONEVT1|" + header.Str();
    std::uint64_t used = 0;
    std::size_t count = 0;
    // The answer when no record fits. The cap handles a number left from an earlier session: after
    // = 500 with the next sequence at 1 gives 0.
    std::uint32_t last = std::min(after, nextSequence_ - 1);
    std::size_t lastStart = text.size();
    for (const auto& [sequence, record] : ring_) {
        // Only record bytes count, not header or trailer. The batch stops at the first record that
        // does not fit, because trying later ones would leave a hole in the sequence.
        if (used + record.size() > budget) {
            break;
        }
        used += record.size();
        lastStart = text.size();
        text += record;
        if (chosen && config_.fault == MonitorConfig::Fault::BadRecord && count == 0) {
            // The kind code is the fourth field.
            std::size_t at = lastStart;
            for (int i = 0; i < 3; ++i) {
                at = text.find('|', at) + 1;
            }
            text.replace(at, 4, "ZZZZ");
        }
        last = sequence;
        ++count;
    }
    // With no record in the batch, the header itself is cut in half.
    if (chosen && config_.fault == MonitorConfig::Fault::Cut) {
        // The batch ends in the middle of its last record, without a trailer.
        const std::size_t end = count > 0 ? lastStart + (text.size() - lastStart) / 2 : text.size() / 2;
        return text.substr(0, end);
    }
    Fields trailer;
    // The reader can pass `last` as its next `after` to go on from here.
    trailer.Int(static_cast<std::int64_t>(count)).Int(last);
    text += "END|" + trailer.Str();
    // The text is already complete, so this batch arrives whole and the next read finds no
    // session.
    if (chosen && config_.fault == MonitorConfig::Fault::Vanish) {
        Shut();
    }
    return text;
}

} // namespace Standin
