/*
 * Turns a snapshot into the plain OverviewFacts value the panel displays. BuildOverviewFacts first
 * settles whether there is a creature at all, then fills the title and identity facts common to
 * the games, and last hands the value to the builder of the snapshot's game for cards and rows. A
 * row no builder sets stays absent, which is how a game hides what it cannot fill. Nothing is kept
 * between calls, so each snapshot starts from the defaults in the header.
 */
#include "ui/tabs/overview/OverviewFacts.h"

#include "describe/C3Vocabulary.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/Vocabulary.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "labels/Utf8.h"
#include "ui/tabs/overview/ClassicFacts.h"

#include <algorithm>
#include <iterator>

namespace Overview {
namespace {

using InspectorUi::FormatInteger;

// In the order of FactRowId, whose value is the index here. A new row needs its enumerator, its
// label at the same place and a higher kFactRowCount; with too few labels the array still compiles
// and ends in null pointers.
constexpr const char* kRowLabels[kFactRowCount] = {
    "Brain attention", "Motor attention",  "Target",     "Can reach target", "Running script",
    "Carrying",        "Carried by",       "Expression", "Facing",           "Involuntary action",
    "Instincts",       "Learning signals", "Life force", "Health",           "Pregnancy",
    "Position",        "World time",
};

wxString StageText(GameKind game, std::int32_t stage) {
    switch (game) {
    case GameKind::Creatures1:
        return DecodeGameText(C1AgeLabel(stage));
    case GameKind::Creatures2:
        return DecodeGameText(C2Label("ages.txt", stage, "Age"));
    default:
        return wxString::FromUTF8(C3LifeStageName(stage));
    }
}

wxString SexText(std::int32_t sex) {
    if (sex == 1)
        return "Male";
    if (sex == 2)
        return "Female";
    return "Sex unknown";
}

// Joins the flags that are set in the order of the table, so a creature both asleep and dreaming
// reads "Asleep, Dreaming". "Awake" stands only for no flag set.
wxString StateText(const CreatureSnapshot& creature) {
    const std::pair<bool, const char*> flags[] = {{creature.dead, "Dead"},
                                                  {creature.unconscious, "Unconscious"},
                                                  {creature.asleep, "Asleep"},
                                                  {creature.dreaming, "Dreaming"},
                                                  {creature.zombie, "Zombie"}};
    wxString text;
    for (const auto& [set, name] : flags) {
        if (!set)
            continue;
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text.empty() ? wxString("Awake") : text;
}

std::vector<InspectorUi::Fact> IdentityFacts(const EngineSnapshot& snapshot) {
    const CreatureSnapshot& creature = snapshot.creature;
    const auto game = snapshot.game;
    std::vector<InspectorUi::Fact> facts;
    facts.push_back({"Type", GenusName(creature)});
    facts.push_back({"Stage", StageText(game, creature.ageStage)});
    facts.push_back({"Sex", SexText(creature.sex)});
    // The test is for presence, not for zero: a known age of 0 minutes reads "0:00", and only an
    // absent one falls back to the tick count.
    facts.push_back({"Age", creature.ageMinutes ? MinutesClockText(*creature.ageMinutes)
                                                : FormatInteger(creature.ageTicks) + " ticks"});
    if (game != GameKind::Creatures1)
        facts.push_back({"Agent", FormatInteger(creature.uniqueId)});
    facts.push_back({"State", StateText(creature)});
    if (game == GameKind::Creatures3) {
        facts.push_back({"Mind", creature.mindEnabled ? "active" : "disabled"});
        facts.push_back({"Motor", creature.motorEnabled ? "active" : "disabled"});
    }
    facts.push_back({"Moniker", creature.moniker});
    return facts;
}

// ", #N" after a description when the agent number is a real agent's.
wxString WithAgentNumber(const wxString& text, std::int32_t agent) {
    return agent > 0 ? text + ", #" + FormatInteger(agent) : text;
}

// Fills both cards and the rows this game can supply. Rows it never sets, such as Health and
// Position, stay absent and therefore hidden.
void AddCreatures3Facts(OverviewFacts& facts, const CreatureSnapshot& creature) {
    facts.cards[0].Set("Brain decision", BrainDecisionText(creature));
    facts.cards[1].Set("Motor action", MotorActionText(creature));

    facts.SetRow(FactRowId::BrainAttention, BrainAttentionText(creature));
    facts.SetRow(FactRowId::MotorAttention, MotorAttentionText(creature));
    facts.SetRow(FactRowId::Target, WithAgentNumber(TargetText(creature), creature.targetAgent));
    // A negative agent becomes 0, the panel's mark for nothing to show. The button's visibility
    // uses the same bound, so a visible button goes with a real agent number.
    facts.showTargetAgent = std::max<std::int32_t>(creature.targetAgent, 0);
    facts.showTargetVisible = creature.targetAgent > 0;
    facts.SetRow(FactRowId::CanReachTarget, creature.canReach ? "Yes" : "No");
    facts.SetRow(FactRowId::RunningScript, creature.scriptText);
    facts.SetRow(FactRowId::Carrying, WithAgentNumber(creature.carriedText, creature.carriedAgent));
    const bool surprised = creature.game == GameKind::Creatures2 && creature.expression == 4;
    facts.SetRow(FactRowId::Expression, surprised
                                            ? wxString("Surprised")
                                            : wxString::FromUTF8(C3ExpressionName(creature.expression)));
    facts.SetRow(FactRowId::Facing, wxString::FromUTF8(C3DirectionName(creature.direction)));
    // Set only when the creature is marked as capable of it; otherwise the row stays absent.
    facts.SetRow(FactRowId::InvoluntaryAction, ReflexText(creature), creature.invoCapable);
    facts.SetRow(FactRowId::Instincts, FormatInteger(creature.instincts) + " pending");
}

} // namespace

const char* FactRowLabel(FactRowId row) {
    const auto index = static_cast<std::size_t>(row);
    return index < kFactRowCount ? kRowLabels[index] : "";
}

// The inverse of FactRowLabel. The comparison is exact, including case, and the labels are unique,
// so the first match is the only one.
std::optional<FactRowId> FactRowForLabel(const wxString& label) {
    for (std::size_t i = 0; i < kFactRowCount; ++i)
        if (label == kRowLabels[i])
            return static_cast<FactRowId>(i);
    return std::nullopt;
}

void OverviewFacts::SetRow(FactRowId row, const wxString& text, bool visible) {
    // With visible false an earlier text is left as it is, not cleared, so a second call cannot
    // take back a row set by the first. The row indexes the array unchecked and must be one of the
    // enumerators.
    if (visible)
        rows[static_cast<std::size_t>(row)] = text;
}

const std::optional<wxString>& OverviewFacts::Row(FactRowId row) const {
    return rows[static_cast<std::size_t>(row)];
}

wxString MinutesClockText(std::int32_t minutes) {
    // As printf's "%d:%02d": the remainder keeps the sign of the count, and the padding counts it.
    const std::int32_t hours = minutes / 60;
    // For -65 the hours are -1 and the rest -5, already two characters wide, so no zero is added:
    // "-1:-5".
    const std::int32_t rest = minutes % 60;
    const wxString restText = rest >= 0 && rest < 10 ? "0" + FormatInteger(rest) : FormatInteger(rest);
    return FormatInteger(hours) + ":" + restText;
}

bool AttentionWarningWanted(const EngineSnapshot* snapshot) {
    if (snapshot == nullptr || !snapshot->creature.valid || snapshot->game != GameKind::Creatures3)
        return false;
    const auto& lobes = snapshot->brain.lobes;
    const auto attn =
        std::find_if(lobes.begin(), lobes.end(), [](const BrainLobe& lobe) { return lobe.token == "attn"; });
    // A lobe without a winner (a negative index) raises no warning. With winner 7, a motor
    // attention of 7 gives false and one of 3 gives true.
    return attn != lobes.end() && attn->winner >= 0 && attn->winner != snapshot->creature.attention;
}

OverviewFacts BuildOverviewFacts(const EngineSnapshot* snapshot) {
    OverviewFacts facts;
    // The early return keeps the defaults: the general title, one identity text, no cards, no rows
    // and no target. A null snapshot means a change of creature is under way, while an invalid
    // creature describes its own state.
    if (snapshot == nullptr || !snapshot->creature.valid) {
        facts.identityText =
            snapshot != nullptr ? CreatureStateSummary(snapshot->creature) : "Changing creature...";
        return facts;
    }
    const CreatureSnapshot& creature = snapshot->creature;
    facts.title = creature.name.empty() ? wxString("Unnamed creature") : creature.name;
    facts.identityAsText = false;
    facts.identityFacts = IdentityFacts(*snapshot);

    const auto game = snapshot->game;
    // Set before the switch, so the builder of each game starts from these flags. The second card
    // belongs to Creatures 3, the only game here with separate brain and motor texts for it.
    facts.cards[0].shown = true;
    facts.cards[1].shown = game == GameKind::Creatures3;
    switch (game) {
    case GameKind::Creatures3:
        AddCreatures3Facts(facts, creature);
        break;
    case GameKind::Creatures2:
        AddCreatures2Facts(facts, *snapshot);
        break;
    case GameKind::Creatures1:
        AddCreatures1Facts(facts, *snapshot);
        break;
    default: // no game yet: the identity facts alone
        break;
    }
    return facts;
}

} // namespace Overview
