#include "engine/c3/BrainStorage.h"

#include <utility>

const std::shared_ptr<BrainStoragePool>& BrainStoragePool::Shared() {
    // Never destroyed: a snapshot may be let go during the program's exit, after every static.
    static const auto* const pool =
        new std::shared_ptr<BrainStoragePool>(std::make_shared<BrainStoragePool>());
    return *pool;
}

BrainStoragePool::Brain BrainStoragePool::Take() {
    Brain brain;
    std::lock_guard guard(lock_);
    if (!brains_.empty()) {
        brain = std::move(brains_.back());
        brains_.pop_back();
        ++reuses_;
    }
    return brain;
}

void BrainStoragePool::Give(std::vector<BrainLobe>&& lobes, std::weak_ptr<const Catalogue> namedBy) {
    if (lobes.empty())
        return;
    {
        std::lock_guard guard(lock_);
        if (brains_.size() >= maxBrains_)
            return; // the lobes go with the caller's copy of them
    }
    // Emptied before the lock is taken again, so that a reading waits for no more than a swap. What
    // is kept is room, and the names a catalogue still alive gave the lobes.
    Brain kept{std::move(lobes), std::move(namedBy)};
    const bool keepNames = !kept.namedBy.expired();
    for (BrainLobe& lobe : kept.lobes) {
        if (!keepNames) {
            lobe.token.clear();
            lobe.name.clear();
            lobe.neuronNames.list.reset();
        }
        lobe.winner = -1;
        lobe.hasPlacement = false;
        lobe.x = lobe.y = lobe.width = lobe.height = 0;
        lobe.red = lobe.green = lobe.blue = 0;
        lobe.hasColour = false;
        lobe.neurons.clear();
        lobe.dendriteSummaries.clear();
    }
    if (!keepNames)
        kept.namedBy.reset();
    std::lock_guard guard(lock_);
    if (brains_.size() < maxBrains_)
        brains_.push_back(std::move(kept));
}

std::size_t BrainStoragePool::HeldBrains() const {
    std::lock_guard guard(lock_);
    return brains_.size();
}

std::uint64_t BrainStoragePool::Reuses() const {
    std::lock_guard guard(lock_);
    return reuses_;
}

std::shared_ptr<const EngineSnapshot> PublishSnapshot(EngineSnapshot&& snapshot,
                                                      std::shared_ptr<BrainStoragePool> pool) {
    auto* published = new EngineSnapshot(std::move(snapshot));
    if (!pool)
        return std::shared_ptr<const EngineSnapshot>(published);
    return std::shared_ptr<const EngineSnapshot>(published, [pool = std::move(pool)](
                                                                const EngineSnapshot* dropped) {
        // The snapshot was made here, not constant; its last holder has let it go, so nothing reads it.
        auto* owned = const_cast<EngineSnapshot*>(dropped);
        if (owned->brain.valid && owned->brain.game == GameKind::Creatures3 && !owned->brain.lobes.empty())
            pool->Give(std::move(owned->brain.lobes), owned->catalogue);
        delete owned;
    });
}
