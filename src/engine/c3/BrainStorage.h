// Storage of Creatures 3 brains kept for the next reading. A reading refreshes a brain of the same
// shape several times a second, so rather than make a thousand neurons in fresh lists each time, the
// lists of a snapshot nobody holds any longer are taken back and filled again. A published snapshot
// gives its storage back only when its last holder lets it go, so nothing that can still be read is
// ever written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/model/BrainModel.h"
#include "engine/model/EngineSnapshot.h"

// The lobes of brains dropped by their last holder, their lists emptied but with their room kept. Shared
// by the thread that reads (which takes) and the threads that drop snapshots (which give back).
class BrainStoragePool {
public:
    static constexpr std::size_t kDefaultBrains = 3;

    explicit BrainStoragePool(std::size_t maxBrains = kDefaultBrains) : maxBrains_(maxBrains) {
        brains_.reserve(maxBrains_); // so that giving back allocates nothing under the lock
    }

    // The pool the program's readings share.
    static const std::shared_ptr<BrainStoragePool>& Shared();

    // The lobes of the brain given back last, or none. Every lobe is as a default one, save for the
    // room its lists and texts keep.
    std::vector<BrainLobe> Take();
    // Keeps the lobes for a later Take, unless the pool holds its most brains already. What the lobes
    // share with others (their neuron names) is let go at once.
    void Give(std::vector<BrainLobe>&& lobes);

    std::size_t HeldBrains() const;
    // How many takes found storage to give.
    std::uint64_t Reuses() const;
    std::size_t MaxBrains() const { return maxBrains_; }

private:
    const std::size_t maxBrains_;
    mutable std::mutex lock_;
    std::vector<std::vector<BrainLobe>> brains_;
    std::uint64_t reuses_ = 0;
};

// Publishes a snapshot as every reader of it receives it, immutable from now on; when its last holder
// lets it go, a Creatures 3 brain's storage goes to `pool` (when there is one) for a later reading.
std::shared_ptr<const EngineSnapshot>
PublishSnapshot(EngineSnapshot&& snapshot,
                std::shared_ptr<BrainStoragePool> pool = BrainStoragePool::Shared());
