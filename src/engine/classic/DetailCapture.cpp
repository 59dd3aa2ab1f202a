// Filing parsed monitor events into the Creatures 1 and 2 detail capture.

#include "engine/classic/DetailCapture.h"

namespace C2Details {

namespace {

// Later than `reference` in the engine's 32-bit wrap-around sequence order.
std::int32_t SequenceDistance(std::uint32_t sequence, std::uint32_t reference) {
    // The unsigned subtraction wraps and the cast gives the result a sign, so the order holds
    // across the 32-bit rollover: sequence 2 against reference 4294967295 gives 3, and the other
    // way round gives -3.
    return static_cast<std::int32_t>(sequence - reference);
}

void AppendBounded(EventList& list, const EventPtr& event, std::size_t limit, Capture& capture,
                   const char* name) {
    std::uint64_t& count = capture.trimmed[name];
    // The new event goes in before the length check, so it is the oldest entry that is dropped,
    // and the counter under `name` tells how many entries this one list has lost.
    list.push_back(event);
    if (list.size() > limit) {
        list.pop_front();
        ++count;
    }
}

constexpr std::int32_t EatingStimulus = 26;
constexpr std::int32_t HungerDecrease = 37;
constexpr std::int32_t HungerIncrease = 20;
constexpr std::int32_t EatDecision = 12;

void FileByKind(Capture& capture, const EventPtr& event) {
    switch (event->kind) {
    case 'S':
        AppendBounded(capture.stimuli, event, MaxKindEvents, capture, StimuliList);
        if (event->stimulus == EatingStimulus) {
            ++capture.eatingStimuli;
            capture.lastEatingStimulus = event->tick;
        }
        // A slot with amount zero is passed over even if it names a hunger chemical. The slots are
        // counted one by one, so an event with two filled hunger slots raises the counters twice.
        for (std::size_t slot = 0; slot < 4; ++slot) {
            if (event->amounts[slot] == 0)
                continue;
            if (event->chemicals[slot] == HungerDecrease) {
                ++capture.hungerDecreases;
                capture.lastHungerDecrease = event->tick;
            } else if (event->chemicals[slot] == HungerIncrease) {
                ++capture.hungerIncreases;
                capture.lastHungerIncrease = event->tick;
            }
        }
        break;
    case 'R':
        AppendBounded(capture.reinforcements, event, MaxKindEvents, capture, ReinforcementsList);
        break;
    case 'A':
        AppendBounded(capture.decisions, event, MaxKindEvents, capture, DecisionsList);
        // Both lists hold the same shared event under separate limits, so one may drop it while
        // the other still has it.
        AppendBounded(capture.eatActions, event, MaxEatEvents, capture, EatActionsList);
        if (event->toDecision == EatDecision)
            ++capture.eatDecisions;
        break;
    case 'I':
        AppendBounded(capture.decisions, event, MaxKindEvents, capture, DecisionsList);
        break;
    case 'T':
        AppendBounded(capture.decisions, event, MaxKindEvents, capture, DecisionsList);
        AppendBounded(capture.eatAttention, event, MaxEatEvents, capture, EatAttentionList);
        break;
    case 'W':
        AppendBounded(capture.decisions, event, MaxKindEvents, capture, DecisionsList);
        if (event->asleep != 0) {
            capture.lastFellAsleep = event->tick;
            ++capture.timesFellAsleep;
        } else {
            capture.lastWokeUp = event->tick;
        }
        break;
    case 'N':
        AppendBounded(capture.instinctEvents, event, MaxKindEvents, capture, InstinctEventsList);
        break;
    case 'P':
        AppendBounded(capture.sleepInterrupts, event, MaxSleepInterrupts, capture, SleepInterruptsList);
        // This total goes on rising after the bounded list has begun to drop its oldest entries.
        ++capture.sleepInterruptCount;
        break;
    default:
        break;
    }
}

} // namespace

void BuildEventRecords(Capture& capture, const std::vector<Event>& events, bool record) {
    if (!events.empty() && capture.lastSequence &&
        SequenceDistance(events.front().sequence, *capture.lastSequence) < 0) {
        // The engine restarted its ring: nothing of the old history lines up with the new one.
        Capture fresh;
        fresh.identity = std::move(capture.identity);
        fresh.recordingGap = true;
        fresh.restarts = capture.restarts + 1;
        capture = std::move(fresh);
    }
    if (!record)
        capture.recordingGap = true;
    for (const Event& event : events) {
        if (capture.lastSequence) {
            const std::int32_t distance = SequenceDistance(event.sequence, *capture.lastSequence);
            if (distance <= 0)
                continue;
            // A distance of 1 is the direct successor. After sequence 10, sequence 14 has distance
            // 4, so 3 events (11 to 13) were missed.
            if (distance > 1)
                capture.missedEvents += static_cast<std::uint64_t>(distance - 1);
        }
        // The position moves on even when recording is off. Otherwise the events discarded below
        // would be counted as missed once recording resumes.
        capture.lastSequence = event.sequence;
        capture.eventsSeen = true;
        if (!record) {
            ++capture.discardedEvents;
            continue;
        }
        // One immutable copy is shared by the main list and the lists by kind, so trimming it from
        // one list leaves it alive in the others.
        const EventPtr shared = std::make_shared<const Event>(event);
        capture.events.push_back(shared);
        if (capture.events.size() > MaxEvents) {
            capture.events.pop_front();
            ++capture.trimmedEvents;
        }
        FileByKind(capture, shared);
    }
}

} // namespace C2Details
