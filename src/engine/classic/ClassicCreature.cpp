/*
 * Checks a creature record of either game and then fills a CreatureSnapshot from it, scaling byte
 * levels to fractions and turning classifiers, categories and actions into display text. The
 * Creatures 2 path resets the caller's snapshot and writes straight into it, so its check has to
 * come first. The Creatures 1 path fills a local snapshot, lets an optional monitor record
 * override parts of it, and moves it out at the end. In both, the valid flag is set after the
 * other fields.
 */
#include "engine/classic/ClassicCreature.h"

#include "engine/classic/ClassicFields.h"
#include "labels/Catalogue.h"
#include "labels/Utf8.h"

#include <algorithm>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

// Wide pieces throughout: a narrow literal joined to a wxString is converted through the locale first.
wxString ClassifierText(const Catalogue& catalogue, std::int32_t family, std::int32_t genus,
                        std::int32_t species) {
    wxString numbers = InspectorUi::FormatInteger(family);
    numbers += L' ';
    numbers += InspectorUi::FormatInteger(genus);
    numbers += L' ';
    numbers += InspectorUi::FormatInteger(species);
    if (family != 0) {
        wxString name = AgentName(catalogue, family, genus, species);
        if (!name.empty()) {
            name += L" (";
            name += numbers;
            name += L')';
            return name;
        }
    }
    return numbers;
}

wxString AttentionName(const Catalogue& catalogue, std::int32_t category) {
    return category < 0 ? wxString(L"None") : CategoryName(catalogue, category);
}

template <std::size_t N>
void FillDrives(CreatureSnapshot& creature, const std::array<std::uint8_t, N>& drives, std::size_t count) {
    for (std::size_t i = 0; i < count && i < creature.drives.size(); ++i)
        creature.drives[i] = static_cast<float>(drives[i]) / 255.0f;
}

void FillChemicals(CreatureSnapshot& creature, const std::array<std::uint8_t, 256>& chemicals) {
    for (std::size_t i = 0; i < chemicals.size(); ++i)
        creature.chemicals[i] = static_cast<float>(chemicals[i]) / 255.0f;
}

bool StageInRange(std::int32_t stage) {
    // The unsigned cast covers both ends in one test: -1 becomes 4294967295 and fails, leaving 0
    // to 7.
    return static_cast<std::uint32_t>(stage) <= 7U;
}

// For sex 1 or 2 the record needs a stage in range and an age: minutes where it has them,
// otherwise ticks together with a decision from 0 to 15. Sex -1 is accepted only with an age in
// minutes, and any other value is refused.
bool C2RecordUsable(const C2Monitor::Snapshot& record) {
    if (record.agentId < 1 || record.moniker.empty() || record.worldTick < 0)
        return false;
    if (record.sex == 1 || record.sex == 2) {
        if (!StageInRange(record.lifeStage))
            return false;
        if (record.hasAgeMinutes)
            return record.ageMinutes >= 0;
        return static_cast<std::uint32_t>(record.decision) <= 15U && record.ageTicks >= 0;
    }
    return record.sex == -1 && record.hasAgeMinutes && StageInRange(record.lifeStage) &&
           record.ageMinutes >= 0;
}

constexpr const wchar_t* kUnavailable = L"Unavailable";

// A text made for a member handed over to it: a wxString has no move, and assigning a made one copies it.
void Take(wxString& member, wxString made) {
    member.swap(made);
}

} // namespace

void DecodeGameTextInto(wxString& text, std::string_view bytes) {
    constexpr std::size_t Room = 64;
    // Text that fits the stack buffer is tested byte by byte; at 65 bytes, or at the first byte of
    // 0x80 or more, the general decoder takes over.
    bool ascii = bytes.size() <= Room;
    for (std::size_t i = 0; ascii && i < bytes.size(); ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    if (!ascii) {
        Take(text, DecodeGameText(std::string(bytes)));
        return;
    }
    wchar_t wide[Room];
    for (std::size_t i = 0; i < bytes.size(); ++i)
        wide[i] = static_cast<wchar_t>(bytes[i]);
    text.assign(wide, bytes.size());
}

bool ApplyC2Creature(CreatureSnapshot& creature, const C2Monitor::Snapshot& record,
                     const Catalogue& catalogue, std::string& message) {
    // Nothing may touch the creature before this passes, since the reset that follows destroys its
    // previous contents.
    if (!C2RecordUsable(record)) {
        message = "Invalid C2 creature identity or state";
        return false;
    }
    // Written in place over a cleared part rather than built aside and assigned: a wxString has no move,
    // so the assignment copied every text once more.
    creature = CreatureSnapshot();
    CreatureSnapshot& part = creature;
    part.game = GameKind::Creatures2;
    DecodeGameTextInto(part.name, record.name);
    DecodeGameTextInto(part.moniker, record.moniker);
    part.worldName = record.worldName;
    part.uniqueId = record.agentId;
    part.worldTick = record.worldTick;
    part.paused = record.paused != 0;
    part.sex = record.sex;
    part.ageStage = record.lifeStage;
    part.ageTicks = record.ageTicks;
    part.classifierGenus = record.classifierGenus;
    // Without a reported age in minutes, 600 ticks count as one and the rest is cut off: 1500
    // ticks give 2.
    part.ageMinutes = record.hasAgeMinutes ? record.ageMinutes : record.ageTicks / 600;
    part.dead = record.dead != 0;
    part.asleep = record.asleep != 0;
    part.zombie = record.zombie != 0;
    part.dreaming = record.dreaming != 0;
    part.unconscious = record.unconscious != 0;
    part.instincts = record.instincts;
    part.decision = record.decision;
    part.involuntary = record.involuntary;
    // Stays -1, no attention, unless the record carries a context.
    part.attention = -1;
    // False only for a record that has an age in minutes and comes from an engine build below 42.
    part.invoCapable = !(record.hasAgeMinutes && record.engineBuild < 42);
    // The target text is replaced below when there is a context; the carried and script texts keep
    // this value.
    part.targetText = kUnavailable;
    part.carriedText = kUnavailable;
    part.scriptText = kUnavailable;
    // A record with an age in minutes passes the check whatever its decision is, so a negative one
    // can arrive here and then gets no name.
    if (record.decision >= 0)
        Take(part.decisionName, ActionName(catalogue, record.decision));
    constexpr std::size_t kC2Drives = 17;
    FillDrives(part, record.drives, kC2Drives);
    // max_element returns the first largest, so on a tie the lower drive index wins, and drives
    // that are all 0 give 0.
    part.highestDrive = static_cast<std::int32_t>(
        std::max_element(record.drives.begin(), record.drives.end()) - record.drives.begin());
    FillChemicals(part, record.chemicals);
    if (record.context) {
        const C2Monitor::C2CreatureContext& context = *record.context;
        part.direction = context.direction;
        part.expression = context.expression;
        part.canReach = context.canReach != 0;
        part.attention = context.attentionCategory;
        Take(part.attentionName, AttentionName(catalogue, context.attentionCategory));
        part.hasTarget = context.targetId != 0;
        // An id that is negative as a signed 32-bit value leaves targetAgent at its default,
        // although hasTarget is still set.
        if (static_cast<std::int32_t>(context.targetId) >= 0)
            part.targetAgent = static_cast<std::int32_t>(context.targetId);
        // The classifier is used only for a target with an attention category; with a negative
        // category the text says that just the id is known.
        if (context.targetId == 0)
            part.targetText = L"None";
        else if (context.attentionCategory < 0)
            part.targetText = L"Target identified by ID only";
        else
            Take(part.targetText,
                 ClassifierText(catalogue, context.targetFamily, context.targetGenus, context.targetSpecies));
        if (context.carrierId == 0) {
            part.carrierText = L"None";
        } else {
            Take(part.carrierText, ClassifierText(catalogue, context.carrierFamily, context.carrierGenus,
                                                  context.carrierSpecies));
            // The carrier's id follows its classifier text, so two carriers of the same kind can
            // be told apart.
            part.carrierText += L", #";
            part.carrierText += InspectorUi::FormatInteger(context.carrierId);
        }
    } else {
        part.carrierText = kUnavailable;
    }
    part.valid = true;
    message.clear();
    return true;
}

bool ApplyC1Creature(CreatureSnapshot& creature, const C1Data::Snapshot& record, const Catalogue& catalogue,
                     std::string& message, const C2Monitor::Snapshot* context) {
    if (record.objectPointer == 0 || record.moniker.empty() || !StageInRange(record.lifeStage) ||
        record.ageMinutes < 0) {
        message = "Invalid C1 creature identity or state";
        return false;
    }
    // Built aside, so the caller's creature changes only in the final move.
    CreatureSnapshot part;
    part.game = GameKind::Creatures1;
    if (record.overview.present)
        part.name = DecodeGameText(record.overview.name);
    part.moniker = DecodeGameText(record.moniker);
    part.worldName = record.worldName;
    // The object pointer serves as the creature's id, which is why a zero pointer is refused
    // above.
    part.uniqueId = static_cast<std::int32_t>(record.objectPointer);
    // Name and sex come from the overview; without one the sex is -1 and the name stays empty
    // until a context supplies it.
    part.sex = record.overview.present ? record.overview.sex : -1;
    part.classifierGenus = record.genus;
    part.ageStage = record.lifeStage;
    part.ageMinutes = record.ageMinutes;
    part.dead = record.dead != 0;
    part.asleep = record.asleep != 0;
    part.highestDrive = record.highestDrive;
    part.attention = -1;
    part.decision = -1;
    FillDrives(part, record.drives, record.drives.size());
    FillChemicals(part, record.chemicals);
    part.scriptText = kUnavailable;
    part.carriedText = kUnavailable;
    // Three cases: a creature that is not selected gets a hint instead of a target, a selected one
    // without attention gets "None", and otherwise the attention record supplies category and
    // text.
    if (!record.selected) {
        part.targetText = "Select this creature in Creatures 1 to see its target.";
    } else if (!record.attention.present) {
        part.targetText = "None";
    } else {
        part.hasTarget = true;
        part.attention = record.attention.category;
        part.attentionName = AttentionName(catalogue, record.attention.category);
        part.targetText = ClassifierText(catalogue, record.attention.family, record.attention.genus,
                                         record.attention.species);
    }
    part.carrierText = record.carrier.present ? ClassifierText(catalogue, record.carrier.family,
                                                               record.carrier.genus, record.carrier.species)
                                              : wxString("None");
    // Runs after the record's own values so that it can replace them, including the name and the
    // decision of -1. The carrier text is not among them and still comes from the record.
    if (context != nullptr) {
        part.name = DecodeGameText(context->name);
        part.dreaming = context->dreaming != 0;
        part.instincts = context->instincts;
        part.decision = context->decision;
        part.decisionName = ActionName(catalogue, context->decision);
        part.invoCapable = true;
        part.involuntary = context->involuntary;
        // Only with this inner context are target and attention replaced, and then for an
        // unselected creature too, so the hint to select it disappears. Otherwise the values set
        // from the record stand.
        if (context->context) {
            const C2Monitor::C2CreatureContext& view = *context->context;
            part.direction = view.direction;
            part.expression = view.expression;
            part.canReach = view.canReach != 0;
            part.hasTarget = view.targetId != 0;
            part.attention = view.attentionCategory;
            part.attentionName = AttentionName(catalogue, view.attentionCategory);
            part.targetAgent = static_cast<std::int32_t>(view.targetId);
            part.targetText = view.targetId == 0 ? wxString("None")
                                                 : ClassifierText(catalogue, view.targetFamily,
                                                                  view.targetGenus, view.targetSpecies);
        }
    }
    part.valid = true;
    creature = std::move(part);
    message.clear();
    return true;
}
