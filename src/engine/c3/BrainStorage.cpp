#include "engine/c3/BrainStorage.h"

#include <array>
#include <iterator>
#include <utility>

namespace {

// The texts of a creature part. The toolkit's strings have no moves, so a snapshot moved into its
// published place would copy each of them; they are swapped across instead.
constexpr wxString CreatureSnapshot::*kCreatureTexts[] = {&CreatureSnapshot::name,
                                                          &CreatureSnapshot::moniker,
                                                          &CreatureSnapshot::targetText,
                                                          &CreatureSnapshot::scriptText,
                                                          &CreatureSnapshot::carriedText,
                                                          &CreatureSnapshot::carrierText,
                                                          &CreatureSnapshot::attentionName,
                                                          &CreatureSnapshot::decisionName,
                                                          &CreatureSnapshot::brainAttentionName,
                                                          &CreatureSnapshot::brainDecisionName};

#if defined(__x86_64__) && defined(__GLIBCXX__)
// A text added to the creature part is to be listed above, and this size changed with it.
static_assert(sizeof(CreatureSnapshot) == 1816, "every text of a creature part is swapped across");
#endif

EngineSnapshot* PublishedCopy(EngineSnapshot&& snapshot) {
    std::array<wxString, std::size(kCreatureTexts)> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i].swap(snapshot.creature.*kCreatureTexts[i]);
    auto* published = new EngineSnapshot(std::move(snapshot));
    for (std::size_t i = 0; i < texts.size(); ++i)
        (published->creature.*kCreatureTexts[i]).swap(texts[i]);
    return published;
}

} // namespace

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

BrainStoragePool::Winners BrainStoragePool::TakeWinners() {
    Winners winners;
    std::lock_guard guard(lock_);
    if (!winners_.empty()) {
        winners = std::move(winners_.back());
        winners_.pop_back();
    }
    return winners;
}

void BrainStoragePool::GiveWinners(std::vector<LobeWinner>&& winners,
                                   std::weak_ptr<const Catalogue> namedBy) {
    if (winners.empty())
        return;
    {
        std::lock_guard guard(lock_);
        if (winners_.size() >= maxBrains_)
            return;
    }
    // Emptied outside the lock, unless a catalogue still alive named them; the texts keep their room.
    Winners kept{std::move(winners), std::move(namedBy)};
    if (kept.namedBy.expired()) {
        kept.namedBy.reset();
        for (LobeWinner& winner : kept.list) {
            winner.tag.clear();
            winner.lobeName.clear();
            winner.winner = -1;
            winner.winnerName.clear();
        }
    }
    std::lock_guard guard(lock_);
    if (winners_.size() < maxBrains_)
        winners_.push_back(std::move(kept));
}

// The texts a Creatures 3 reading writes; the carrier text is Creatures 1 and 2's.
constexpr wxString CreatureSnapshot::*kReadTexts[] = {&CreatureSnapshot::name,
                                                      &CreatureSnapshot::moniker,
                                                      &CreatureSnapshot::targetText,
                                                      &CreatureSnapshot::scriptText,
                                                      &CreatureSnapshot::carriedText,
                                                      &CreatureSnapshot::attentionName,
                                                      &CreatureSnapshot::decisionName,
                                                      &CreatureSnapshot::brainAttentionName,
                                                      &CreatureSnapshot::brainDecisionName};

bool BrainStoragePool::TakeCreatureTexts(CreatureSnapshot& creature) {
    std::lock_guard guard(lock_);
    if (heldTexts_ == 0)
        return false;
    std::array<wxString, 9>& room = texts_[--heldTexts_];
    for (std::size_t i = 0; i < room.size(); ++i) {
        wxString& text = creature.*kReadTexts[i];
        text.swap(room[i]);
        text.clear();
    }
    return true;
}

void BrainStoragePool::GiveCreatureTexts(CreatureSnapshot& creature) {
    std::lock_guard guard(lock_);
    if (heldTexts_ >= texts_.size())
        return;
    std::array<wxString, 9>& room = texts_[heldTexts_++];
    for (std::size_t i = 0; i < room.size(); ++i)
        room[i].swap(creature.*kReadTexts[i]);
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
    EngineSnapshot* published = PublishedCopy(std::move(snapshot));
    if (!pool)
        return std::shared_ptr<const EngineSnapshot>(published);
    return std::shared_ptr<const EngineSnapshot>(published, [pool = std::move(pool)](
                                                                const EngineSnapshot* dropped) {
        // The snapshot was made here, not constant; its last holder has let it go, so nothing reads it.
        auto* owned = const_cast<EngineSnapshot*>(dropped);
        if (owned->brain.valid && owned->brain.game == GameKind::Creatures3 && !owned->brain.lobes.empty()) {
            pool->Give(std::move(owned->brain.lobes), owned->catalogue);
            pool->GiveWinners(std::move(owned->creature.lobeWinners), owned->catalogue);
            if (owned->creature.valid && owned->creature.game == GameKind::Creatures3)
                pool->GiveCreatureTexts(owned->creature);
        }
        delete owned;
    });
}
