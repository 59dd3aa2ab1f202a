#include "engine/model/LobeWinners.h"

#include "engine/c3/BrainStorage.h"
#include "labels/NumberFormat.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>

namespace {

// Finds lobes by tag as LobeIndexForToken does, for every lobe of a brain against one catalogue: each
// tag is packed into a number once, so that a lobe is found among them without a comparison of texts
// each. A packed tag is at most seven ASCII characters and its length; such a token equals a tag's
// UTF-8 form only when the tag is the same characters. Any other token, or a catalogue of more tags
// than there is room for, is looked up by the catalogue itself.
class LobeTagIndex {
public:
    explicit LobeTagIndex(const Catalogue& catalogue) : catalogue_(catalogue), tags_(catalogue.LobeTags()) {
        count_ = tags_.size() > keys_.size() ? kUnpacked : tags_.size();
    }

    std::int32_t Find(const std::string& token) {
        const std::uint64_t key = PackToken(token);
        if (key == kNoKey || count_ == kUnpacked)
            return LobeIndexForToken(catalogue_, token);
        if (const std::int32_t found = First(key); found >= 0 || token != "situ")
            return found;
        return First(PackToken("sitn"));
    }

private:
    static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
    static constexpr std::size_t kUnpacked = ~std::size_t{0};

    // An empty token too is left to the catalogue, which alone knows the UTF-8 forms of its tags.
    static std::uint64_t PackToken(const std::string& token) {
        if (token.empty() || token.size() > 7)
            return kNoKey;
        std::uint64_t key = static_cast<std::uint64_t>(token.size()) << 56;
        for (std::size_t i = 0; i < token.size(); ++i) {
            const auto byte = static_cast<unsigned char>(token[i]);
            if (byte >= 0x80)
                return kNoKey;
            key |= static_cast<std::uint64_t>(byte) << (8 * i);
        }
        return key;
    }

    // A tag that no packed token can equal packs to kNoKey, which no token's key is.
    static std::uint64_t PackTag(const wxString& tag) {
        const std::size_t length = tag.length();
        if (length > 7)
            return kNoKey;
        std::uint64_t key = static_cast<std::uint64_t>(length) << 56;
        const wchar_t* wide = tag.wc_str();
        for (std::size_t i = 0; i < length; ++i) {
            const auto c = static_cast<std::uint32_t>(wide[i]);
            if (c >= 0x80)
                return kNoKey;
            key |= static_cast<std::uint64_t>(c) << (8 * i);
        }
        return key;
    }

    // Tags are packed as far as a search reaches, in order: a brain's lobes are usually found among the
    // first few of a catalogue's hundreds of tags.
    std::int32_t First(std::uint64_t key) {
        for (std::size_t i = 0; i < packed_; ++i)
            if (keys_[i] == key)
                return static_cast<std::int32_t>(i);
        while (packed_ < count_) {
            const std::size_t i = packed_++;
            keys_[i] = PackTag(tags_[i]);
            if (keys_[i] == key)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    }

    const Catalogue& catalogue_;
    const std::vector<wxString>& tags_;
    std::array<std::uint64_t, 256> keys_; // the engine has at most 255 lobes
    std::size_t count_ = 0;
    std::size_t packed_ = 0; // keys_ holds the first packed_ tags
};

// Writes the name of the lobe's winner into `out`, in the room it has. A named winner is the
// catalogue's own table entry, made once with the catalogue; anything else (no entry, an empty one,
// a lobe it does not know) is as NeuronName or the numbered fallback gives it.
void AssignWinnerName(wxString& out, const Catalogue& catalogue, std::int32_t catalogueLobe,
                      std::int32_t winner) {
    if (catalogueLobe >= 0) {
        if (const auto& table = catalogue.NeuronNameTable(catalogueLobe);
            table && winner >= 0 && static_cast<std::size_t>(winner) < table->size()) {
            const wxString& name = (*table)[static_cast<std::size_t>(winner)];
            if (!name.empty()) {
                out = name;
                return;
            }
        }
        // An entry the table leaves empty may be the catalogue's own empty entry.
        if (std::optional<wxString> entry = catalogue.NeuronEntry(catalogueLobe, winner)) {
            out = *entry;
            return;
        }
    }
    InspectorUi::AssignNumberedText(out, "Neuron", winner);
}

// The usual four-byte tags compared without a call.
bool SameTag(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    return a.size() == 4 ? std::memcmp(a.data(), b.data(), 4) == 0 : a == b;
}

// Compared here rather than in the toolkit's library, whose comparison also orders the texts.
bool SameText(const wxString& a, const wxString& b) {
    const std::size_t length = a.length();
    return length == b.length() && std::wmemcmp(a.wc_str(), b.wc_str(), length) == 0;
}

// The token is exactly the four-letter tag.
bool IsTag(const std::string& token, const char (&tag)[5]) {
    return token.size() == 4 && std::memcmp(token.data(), tag, 4) == 0;
}

} // namespace

void NameNeurons(CreatureSnapshot& creature, const BrainModel& brain, const Catalogue& catalogue) {
    NameNeurons(creature, brain, catalogue,
                brain.game == GameKind::Creatures3 ? BrainStoragePool::Shared().get() : nullptr);
}

void NameNeurons(CreatureSnapshot& creature, const BrainModel& brain, const Catalogue& catalogue,
                 BrainStoragePool* storage) {
    creature.brainAttention = -1;
    creature.brainDecision = -1;
    creature.brainAttentionName.clear();
    creature.brainDecisionName.clear();
    // Written over in place: a creature part filled before, or the winners of a dropped reading, keep
    // the room of their texts. A dropped reading's winner that this catalogue named, for the same lobe
    // and neuron, keeps its name: the name depends on nothing else.
    std::vector<LobeWinner>& winners = creature.lobeWinners;
    std::size_t named = 0;
    std::shared_ptr<const Catalogue> namedBy;
    if (storage && winners.capacity() < brain.lobes.size()) {
        if (BrainStoragePool::Winners room = storage->TakeWinners();
            room.list.capacity() > winners.capacity()) {
            winners.swap(room.list);
            namedBy = room.namedBy.lock();
            named = namedBy.get() == &catalogue ? winners.size() : 0;
        }
    }
    winners.resize(brain.lobes.size());

    std::optional<LobeTagIndex> index; // made when a winner is to be named
    bool attentionTaken = false;
    bool decisionTaken = false;
    for (std::size_t i = 0; i < brain.lobes.size(); ++i) {
        const BrainLobe& lobe = brain.lobes[i];
        LobeWinner& entry = winners[i];
        if (i >= named || entry.winner != lobe.winner || !SameTag(entry.tag, lobe.token) ||
            !SameText(entry.lobeName, lobe.name)) {
            entry.tag = lobe.token;
            entry.lobeName = lobe.name;
            entry.winner = lobe.winner;
            if (!index)
                index.emplace(catalogue);
            AssignWinnerName(entry.winnerName, catalogue, index->Find(lobe.token), lobe.winner);
        }
        if (!attentionTaken && IsTag(lobe.token, "attn")) {
            attentionTaken = true;
            creature.brainAttention = lobe.winner;
            creature.brainAttentionName = entry.winnerName;
        }
        if (!decisionTaken && IsTag(lobe.token, "decn")) {
            decisionTaken = true;
            creature.brainDecision = lobe.winner;
            creature.brainDecisionName = entry.winnerName;
        }
    }
}
