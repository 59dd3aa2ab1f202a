// Storage of Creatures 3 brains kept for the next reading. A reading refreshes a brain of the same
// shape several times a second, so rather than make a thousand neurons in fresh lists each time, the
// lists of a snapshot nobody holds any longer are taken back and filled again. A published snapshot
// gives its storage back only when its last holder lets it go, so nothing that can still be read is
// ever written.
#pragma once

#include <array>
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
        winners_.reserve(maxBrains_);
        texts_.resize(maxBrains_);
    }

    // The pool the program's readings share.
    static const std::shared_ptr<BrainStoragePool>& Shared();

    // A brain's lobes as given back: emptied, save for the room their lists and texts keep and, when
    // `namedBy` is still alive, the token, name and neuron names each lobe had from that catalogue.
    struct Brain {
        std::vector<BrainLobe> lobes;
        std::weak_ptr<const Catalogue> namedBy;
    };

    // The brain given back last, or one without lobes.
    Brain Take();
    // Keeps the lobes for a later Take, unless the pool holds its most brains already. Every value of a
    // lobe goes, save for its room; but when `namedBy` is given, the lobes' names are what a reading
    // with that catalogue gave them, and their token, name and neuron names are kept for the next
    // reading with it (the names the catalogue shares stay alive as long as the pool keeps them).
    void Give(std::vector<BrainLobe>&& lobes, std::weak_ptr<const Catalogue> namedBy = {});

    // The lobe winners of a dropped reading's creature part, with the room their texts keep and, when
    // `namedBy` is still alive, each winner's tag, lobe name, number and name as a reading with that
    // catalogue made them.
    struct Winners {
        std::vector<LobeWinner> list;
        std::weak_ptr<const Catalogue> namedBy;
    };
    // The winners given back last, or an empty list.
    Winners TakeWinners();
    // Keeps the winners for a later TakeWinners, unless the pool holds its most lists already; their
    // values go unless `namedBy` is given, which named them.
    void GiveWinners(std::vector<LobeWinner>&& winners, std::weak_ptr<const Catalogue> namedBy = {});

    // The room of a dropped reading's creature texts (its name, moniker, agent, script, attention and
    // decision texts), swapped into `creature`'s, emptied, for a reading to write over; false when the
    // pool holds none. Their giving back takes `creature`'s texts, unless the pool holds its most already.
    bool TakeCreatureTexts(CreatureSnapshot& creature);
    void GiveCreatureTexts(CreatureSnapshot& creature);

    std::size_t HeldBrains() const;
    // How many takes found storage to give.
    std::uint64_t Reuses() const;
    std::size_t MaxBrains() const { return maxBrains_; }

private:
    const std::size_t maxBrains_;
    mutable std::mutex lock_;
    std::vector<Brain> brains_;
    std::vector<Winners> winners_;
    // Made once: texts are swapped in and out under the lock, never allocated there.
    std::vector<std::array<wxString, 9>> texts_;
    std::size_t heldTexts_ = 0;
    std::uint64_t reuses_ = 0;
};

// Publishes a snapshot as every reader of it receives it, immutable from now on; when its last holder
// lets it go, a Creatures 3 brain's storage goes to `pool` (when there is one) for a later reading, with
// the names of its lobes, which are those the snapshot's own catalogue gives them (as a reading makes
// them), and so does the room of its creature part's lobe winners and texts.
std::shared_ptr<const EngineSnapshot>
PublishSnapshot(EngineSnapshot&& snapshot,
                std::shared_ptr<BrainStoragePool> pool = BrainStoragePool::Shared());
