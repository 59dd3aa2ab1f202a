// The Overview's short memory of the drive levels: one sample of the twenty levels per snapshot of
// the same creature, the newest 100 kept, so each drive bar can draw its recent course. Recorded from
// every snapshot, whether or not the tab is on screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

struct EngineSnapshot;

namespace Overview {

using DriveSample = std::array<float, 20>;

class DriveHistory {
public:
    static constexpr std::size_t kMaxSamples = 100;

    // Only a snapshot with creature data counts. A snapshot of another session, world or moniker
    // starts the history afresh; one whose sequence was recorded already adds nothing. Returns
    // whether a sample was added.
    bool Record(const EngineSnapshot& snapshot);

    const std::deque<DriveSample>& Samples() const { return samples_; }
    const std::string& Key() const { return key_; }
    std::uint64_t LastSequence() const { return lastSequence_; }

    // The key of the creature a snapshot's drives belong to.
    static std::string KeyOf(const EngineSnapshot& snapshot);

private:
    std::string key_;
    std::uint64_t lastSequence_ = 0;
    std::deque<DriveSample> samples_; // oldest first
};

} // namespace Overview
