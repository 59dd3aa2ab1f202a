/*
 * Turns numeric game data into display text: label files are asked through one shared store per
 * game generation, and built-in tables serve where no file is asked. The Creatures 1 and 2
 * functions lead to the same few store lookups, and the functions taking a GameKind choose between
 * them, treating each kind other than Creatures1 as Creatures 2. Names that are missing become a
 * noun with the number, "Unknown", an empty optional or the unchanged input text, depending on the
 * function. The list functions split their input at commas and translate it piece by piece.
 */
#include "labels/GameLabels.h"

#include <charconv>
#include <initializer_list>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

// The position in the list is the value, so entries can't be reordered. A number past the end
// keeps its value in the text: four spreads are listed, so spread 7 reads "Spread 7".
std::string TableName(std::initializer_list<const char*> table, std::uint32_t n, const char* noun) {
    if (n < table.size())
        return table.begin()[n];
    return FallbackLabel(noun, n);
}

LabelStore& StoreFor(GameKind game) {
    return game == GameKind::Creatures1 ? C1Labels() : C2Labels();
}

// The numbers stay in the text even when a name is found, so two classifiers given the same name
// can still be told apart.
std::string NamedClassifier(const LabelStore& store, std::int32_t family, std::int32_t genus,
                            std::int32_t species) {
    const std::string name = store.ClassifierName(family, genus, species);
    const std::string numbers = TripleLabel(family, genus, species);
    return name.empty() ? numbers : name + " " + numbers;
}

} // namespace

// The store is built on the first call and shared from then on, so every caller gets the same
// object. Initialisation of a local static is thread-safe in C++.
LabelStore& C1Labels() {
    static LabelStore store({"ages.txt", "chemicals.txt", "ClassifierNames.txt", "drives.txt", "lobes.txt",
                             "neuron_names.txt", "object_categories.txt", "script_events.txt", "stimuli.txt"},
                            "c1", "chemicals.txt", {});
    return store;
}

LabelStore& C2Labels() {
    static LabelStore store({"ClassifierNames.txt", "ages.txt", "chemicals.txt", "directions.txt",
                             "drives.txt", "expressions.txt", "lobes.txt", "messages.txt", "neuron_names.txt",
                             "object_categories.txt", "organ_classes.txt", "script_events.txt", "senses.txt",
                             "stimuli.txt"},
                            "c2", "chemicals.txt", {"data", "../data"});
    return store;
}

LabelStore& C3Labels() {
    static LabelStore store(
        {"room_types.txt", "chemicals.txt", "village_chemicals.txt", "sea_monkeys_chemicals.txt"}, "c3",
        "room_types.txt", {});
    return store;
}

// --- Creatures 2 ---------------------------------------------------------------------------------

std::string C2Label(const std::string& file, std::int32_t index, const std::string& noun) {
    return C2Labels().FileLabelOr(file, index, noun);
}

std::string C2ClassifierText(std::int32_t family, std::int32_t genus, std::int32_t species) {
    return NamedClassifier(C2Labels(), family, genus, species);
}

// The event number is repeated in brackets because the label may come from a file and then need
// not show it.
std::string C2ScriptEventText(std::int32_t family, std::int32_t genus, std::int32_t species,
                              std::int32_t event) {
    return C2ClassifierText(family, genus, species) + ": " + C2Label("script_events.txt", event, "Event") +
           " (event " + DecimalText(event) + ")";
}

std::string C2ObjectText(std::int32_t family, std::int32_t genus, std::int32_t species,
                         std::uint32_t uniqueId) {
    // Family 0 skips the name lookup and shows the bare numbers, and an id of 0 adds nothing to
    // the text.
    std::string text =
        family != 0 ? C2ClassifierText(family, genus, species) : TripleLabel(0, genus, species);
    if (uniqueId != 0)
        text += " UNID #" + DecimalText(uniqueId);
    return text;
}

// --- Creatures 1 ---------------------------------------------------------------------------------

std::string C1ChemicalLabel(std::int32_t n) {
    return C1Labels().FileLabelOr("chemicals.txt", n, "Chemical");
}
std::string C1DriveLabel(std::int32_t n) {
    return C1Labels().FileLabelOr("drives.txt", n, "Drive");
}
std::string C1LobeLabel(std::int32_t n) {
    return C1Labels().FileLabelOr("lobes.txt", n, "Lobe");
}
std::string C1CategoryLabel(std::int32_t n) {
    return C1Labels().FileLabelOr("object_categories.txt", n, "Category");
}
std::string C1AgeLabel(std::int32_t n) {
    return C1Labels().FileLabelOr("ages.txt", n, "Age");
}
std::string C1StimulusLabel(std::int32_t n) {
    return C1Labels().FileLabelOr("stimuli.txt", n, "Stimulus");
}
std::string C1ScriptEventLabel(std::int32_t n) {
    return C1Labels().FileLabelOr("script_events.txt", n, "Event");
}

// Hands on the store's optional result instead of a numbered placeholder, so the caller can tell a
// missing name from a present one.
std::optional<std::string> C1ChemicalLabels(std::int32_t n) {
    return C1Labels().FileLabel("chemicals.txt", n);
}

std::optional<std::string> C1ChemicalDescription(std::int32_t n) {
    return C1Labels().FileDescription("chemicals.txt", n);
}

std::string C1ClassifierText(std::int32_t family, std::int32_t genus, std::int32_t species) {
    // Family 0 is tested here, whereas for Creatures 2 it is C2ObjectText that tests it;
    // C2ClassifierText looks up a name for family 0 too.
    if (family == 0)
        return TripleLabel(0, genus, species);
    return NamedClassifier(C1Labels(), family, genus, species);
}

// --- By game kind --------------------------------------------------------------------------------

std::string LobeLabel(GameKind game, std::int32_t n) {
    return game == GameKind::Creatures1 ? C1LobeLabel(n) : C2Label("lobes.txt", n, "Lobe");
}

std::string CategoryLabel(GameKind game, std::int32_t n) {
    return game == GameKind::Creatures1 ? C1CategoryLabel(n)
                                        : C2Label("object_categories.txt", n, "Category");
}

std::string ActionNeuronLabel(GameKind game, std::int32_t n) {
    return StoreFor(game).NeuronLabelOr(6, n);
}

std::string ExpressionLabel(GameKind game, std::int32_t n) {
    // The Creatures 1 store has no expressions file in its list, so its three names are fixed
    // below.
    if (game != GameKind::Creatures1)
        return C2Label("expressions.txt", n, "Expression");
    switch (n) {
    case 0:
        return "Normal";
    case 1:
        return "Happy";
    case 2:
        return "Sad";
    default:
        return FallbackLabel("Expression", n);
    }
}

std::string DirectionLabel(GameKind game, std::int32_t n) {
    if (game != GameKind::Creatures1)
        return C2Label("directions.txt", n, "Direction");
    switch (n) {
    case 0:
        return "North";
    case 1:
        return "South";
    case 2:
        return "East";
    case 3:
        return "West";
    default:
        return FallbackLabel("Direction", n);
    }
}

std::string ClassifierText(GameKind game, std::int32_t family, std::int32_t genus, std::int32_t species) {
    return game == GameKind::Creatures1 ? C1ClassifierText(family, genus, species)
                                        : C2ClassifierText(family, genus, species);
}

std::string ScriptEventDescription(GameKind game, std::int32_t family, std::int32_t genus,
                                   std::int32_t species, std::int32_t event) {
    if (game != GameKind::Creatures1)
        return C2ScriptEventText(family, genus, species, event);
    return C1ClassifierText(family, genus, species) + ": " + C1ScriptEventLabel(event) + " (event " +
           DecimalText(event) + ")";
}

std::string ObjectDescription(GameKind game, std::int32_t family, std::int32_t genus, std::int32_t species,
                              std::uint32_t id) {
    if (game != GameKind::Creatures1)
        return C2ObjectText(family, genus, species, id);
    std::string text = C1ClassifierText(family, genus, species);
    if (id != 0)
        text += " object #" + DecimalText(id);
    return text;
}

// For lobe 0 with a list of sources, a cell is described by the neuron that feeds it: a cell whose
// source is lobe 6, neuron 2 reads as that lobe's label, a colon and that neuron's label. Other
// lobes, a missing list and cells outside it use the plain neuron label.
std::string LobeNeuronText(GameKind game, std::int32_t lobe, std::int32_t neuron,
                           const PerceptionSources* perceptionSources) {
    const LabelStore& store = StoreFor(game);
    if (neuron >= 0 && lobe == 0 && perceptionSources &&
        static_cast<std::uint64_t>(neuron) < perceptionSources->size()) {
        // A name given to the perception neuron itself wins over the one derived from its source.
        if (auto own = store.NeuronLabel(0, neuron))
            return std::move(*own);
        const std::optional<PerceptionSource>& source = (*perceptionSources)[static_cast<size_t>(neuron)];
        if (!source)
            return "Unused";
        return LobeLabel(game, source->lobe) + ": " + store.NeuronLabelOr(source->lobe, source->neuron);
    }
    return store.NeuronLabelOr(lobe, neuron);
}

// Expects lobe:neuron pairs such as "6:2,0:15". Creatures 2 builds up to 45 instead go to
// PerceptionLabelListText, which expects short cell names and needs the perception lobe's width.
// Each translated pair keeps its original in square brackets.
std::string NeuronListText(GameKind game, std::int64_t engineBuild, const std::string& text,
                           std::optional<std::int32_t> perceptionWidth) {
    if (game != GameKind::Creatures1 && engineBuild <= 45)
        return PerceptionLabelListText(text, perceptionWidth);
    const LabelStore& store = StoreFor(game);
    std::string result;
    size_t start = 0;
    // The <= lets the loop run once more for a position equal to the length, where the last piece
    // is empty and is skipped. Without another comma, start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string piece = text.substr(start, comma - start);
        start = comma + 1;
        if (piece.empty())
            continue;
        const size_t colon = piece.find(':');
        // One piece that isn't a pair gives the whole input back, even if earlier pieces were
        // translated, so the result is never half translated.
        if (colon == std::string::npos)
            return text;
        std::int32_t lobe = 0;
        std::int32_t neuron = 0;
        if (!ParseIntInRange(piece.substr(0, colon), lobe, 0, 255) ||
            !ParseIntInRange(piece.substr(colon + 1), neuron, 0, 65535))
            return text;
        if (!result.empty())
            result += ", ";
        if (lobe == 0)
            result += "Perception cell " + DecimalText(neuron) + " (no perceptible lobe feeds it)";
        else
            result += LobeLabel(game, lobe) + ": " + store.NeuronLabelOr(lobe, neuron);
        result += " [" + piece + "]";
    }
    return result.empty() ? text : result;
}

// --- Creatures 3 / Docking Station ---------------------------------------------------------------

std::optional<std::string> RoomTypeLabel(std::int32_t n) {
    return C3Labels().FileLabel("room_types.txt", n);
}

// Sea-Monkeys is matched anywhere in the name, the others by the full name, case included. An
// unknown game gives an empty map, as does a file with no labels in the store.
std::map<std::int32_t, std::string> ChemicalLabelsForGame(const std::string& gameName) {
    std::string file;
    if (gameName == "Creatures Village")
        file = "village_chemicals.txt";
    else if (gameName == "Docking Station" || gameName == "Creatures 3")
        file = "chemicals.txt";
    else if (gameName.find("Sea-Monkeys") != std::string::npos ||
             gameName.find("Sea Monkeys") != std::string::npos)
        file = "sea_monkeys_chemicals.txt";
    else
        return {};
    LabelMaps maps = C3Labels().Copy();
    auto it = maps.labels.find(file);
    if (it == maps.labels.end())
        return {};
    return std::move(it->second);
}

// The order carries meaning: an index is 7 * row + column in a grid seven wide. The 77 listed
// names fill rows 0 to 10 and the 35 added after them rows 11 to 15, 112 in all, so inserting or
// dropping a name would move the cells of those that follow.
const std::vector<std::string>& PerceptionLabelTable() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> names = {
            "Dpain", "Dnfp",  "Dhung", "Dcold", "Dhot",  "Dtire", "Dslee", // row 0
            "Dlone", "Dcrwd", "Dfear", "Dbore", "Dangr", "Dsexd", "Dinjr", // row 1
            "Dsuff", "Dthst", "Dstrs", "Drv17", "Drv18", "Drv19", "Drv20", // row 2
            "Drv21", "Drv22", "Drv23", "Vqies", "Vact1", "Vact2", "Vdeac", // row 3
            "Vappr", "Vretr", "Vget",  "Vdrop", "Vneed", "Vrest", "Vwest", // row 4
            "Veast", "Veat",  "Vhit",  "<V 3>", "<V 4>", "Spat",  "Sslap", // row 5
            "Sbump", "Swall", "Svehc", "Suspk", "Scspk", "Smspk", "Ssnd",  // row 6
            "Svis",  "Sappr", "Sretr", "Snear", "Sactv", "Sobjc", "Screa", // row 7
            "Ssibl", "Sprnt", "Schld", "Sopsx", "Spshd", "S hit", "<S 4>", // row 8
            "<S 5>", "<S 6>", "<S 7>", "<S 8>", "<S 9>", "Saedg", "Sredg", // row 9
            "Sfall", "Simpt", "ID me", "ID  1", "ID  2", "ID  3", "ID  4", // row 10
        };
        // Two blanks before a single digit keep these names five characters long, "ID  9" beside
        // "ID 10"; they are compared exactly, so the blanks matter.
        for (int id = 5; id <= 39; ++id)
            names.push_back((id < 10 ? "ID  " : "ID ") + DecimalText(id));
        return names;
    }();
    return table;
}

// A name is first placed in the seven-wide table, then its row is multiplied by the real width.
// "Dcrwd" has index 8, so row 1 and column 1; at width 5 that is cell 1 * 5 + 1 = 6. Widths
// outside 1 to 7, or none, return the input unchanged.
std::string PerceptionLabelListText(const std::string& text, std::optional<std::int32_t> perceptionWidth) {
    if (!perceptionWidth || *perceptionWidth < 1 || *perceptionWidth > 7)
        return text;
    const std::int64_t width = *perceptionWidth;
    const std::vector<std::string>& table = PerceptionLabelTable();
    std::string joined;
    bool any = false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string piece = TrimText(text.substr(start, comma - start));
        start = comma + 1;
        if (piece.empty())
            continue;
        // Stays as written if the table lacks it or its column doesn't exist at this width:
        // "Dtire" is in column 5, so width 5 leaves it alone.
        std::string named = piece;
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i] != piece)
                continue;
            const std::int64_t column = static_cast<std::int64_t>(i % 7);
            if (column < width) {
                const std::int64_t cell = static_cast<std::int64_t>(i / 7) * width + column;
                auto label = C2Labels().NeuronLabel(0, static_cast<std::int32_t>(cell));
                named = label ? std::move(*label) : "Perception cell " + DecimalText(cell);
            }
            break;
        }
        // A flag instead of joined.empty(), since a label that is itself empty must still count as
        // a piece.
        if (any)
            joined += ", ";
        joined += named;
        any = true;
    }
    return any ? joined : text;
}

// --- Built-in name tables ------------------------------------------------------------------------

namespace {

// N comes from the array itself, so a name added to a table needs no count changed. The test for n
// >= 0 comes before the cast, and numbers outside the table lose their value in the text, unlike
// in TableName.
template <std::size_t N> std::string NameOrUnknown(const char* const (&names)[N], std::int32_t n) {
    return n >= 0 && static_cast<std::size_t>(n) < N ? names[n] : "Unknown";
}

} // namespace

std::string C3LifeStageName(std::int32_t stage) {
    static const char* const kStages[] = {"Baby",  "Child", "Adolescent", "Youth",
                                          "Adult", "Old",   "Senile",     "Died of old age"};
    return NameOrUnknown(kStages, stage);
}

std::string C3ExpressionName(std::int32_t expression) {
    static const char* const kNames[] = {"Normal", "Happy", "Sad", "Angry", "Scared", "Sleepy"};
    return NameOrUnknown(kNames, expression);
}

std::string C3DirectionName(std::int32_t direction) {
    static const char* const kNames[] = {"North", "South", "East", "West"};
    return NameOrUnknown(kNames, direction);
}

std::string StimulusSourceKindName(std::uint32_t kind) {
    return TableName({"unknown", "stimulus", "CAOS script", "biochemical reaction", "emitter", "instinct",
                      "organ", "bacteria"},
                     kind, "Source");
}

// These names share their numbering with the cases in SvOperandExplanation, so a change to one
// list belongs in the other as well.
std::string SvOperandName(std::uint32_t operand) {
    return TableName({"State", "Output", "Threshold", "Type 0 Input", "Type 1 Input", "AND Type 0",
                      "AND Type 1", "Chem 0", "Chem 1", "Chem 2", "Chem 3", "Chem 4", "Chem 5", "Leak In",
                      "Leak Out"},
                     operand, "Variable");
}

std::string SpreadName(std::uint32_t spread) {
    return TableName({"Flat", "Normal", "Saw", "waS"}, spread, "Spread");
}

std::string MigrationRuleText(std::uint32_t rule) {
    return TableName(
        {"Dendrites do not migrate",
         "On each update, a firing neuron with a loose dendrite of this type tries one random active "
         "source. If another connected dendrite of the same type already uses that source, the "
         "attempt ends for this update.",
         "Each update, one neuron with a loose dendrite tries to rewire all of this type's dendrites "
         "(both types if both use this mode) to firing source cells in a pattern no other firing "
         "neuron in the lobe has"},
        rule, "Migration");
}

std::string DecisionCauseName(std::uint32_t cause) {
    return TableName({"unknown", "action", "external", "reflex"}, cause, "Cause");
}

// The mode is looked at first: for operands 3 and 4 modes 1 and 2 replace the text of the switch,
// for 5 and 6 each mode but 0 does. In the remaining cases the text depends on the operand alone.
std::string SvOperandExplanation(std::uint32_t operand, std::int32_t mode) {
    static const std::string recalculated = "Recalculated from current source outputs. The brain used the "
                                            "outputs available when this lobe updated.";
    if ((operand == 3 || operand == 4) && mode == 1)
        return recalculated;
    if ((operand == 3 || operand == 4) && mode == 2)
        return recalculated + " A type with no dendrites reads as full input.";
    if ((operand == 5 || operand == 6) && mode != 0)
        return "This type's input when every one of its sources fires, otherwise 0, from the current source "
               "outputs";
    switch (operand) {
    case 0:
        return "Neuron internal state";
    case 1:
        return "Neuron output after threshold and winner-takes-all";
    case 2:
        return "Firing threshold from lobe CellType";
    case 3:
    case 4:
        return "Monitor estimate: source Output x STW / 256 over dendrites with non-zero strength, capped at "
               "255. "
               "The brain also applies lobe attenuation, gives a type with no dendrites 255 and can net the "
               "two "
               "types in the Action lobe";
    case 5:
        return "AND-gated Type 0 input (monitor reports zero; transient value unavailable)";
    case 6:
        return "AND-gated Type 1 input (monitor reports zero; transient value unavailable)";
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        // Operands 7 to 12 become receptors 0 to 5, so operand 9 reads "Lobe chemical receptor 2".
        return "Lobe chemical receptor " + DecimalText(operand - 7);
    case 13:
        return "Charge the back-propagation rules of receiving neurons added since this neuron last updated";
    case 14:
        return "Charge this neuron's forward-propagation rule gave for its last dendrite";
    default:
        return FallbackLabel("Variable", operand);
    }
}

std::string WiringFlagsText(std::uint32_t flags) {
    if (flags == 0)
        return "Stock wiring";
    // A bit above the eighth makes the whole number appear instead of a list: 257 gives "Wiring
    // flags 257" without naming bit 0.
    if (flags >= 256)
        return FallbackLabel("Wiring flags", flags);
    static const char* const bits[8] = {"Sequential dendrites", "Swap axes",     "Per-axis scale",
                                        "Inset target",         "Interleave",    "Split lobe",
                                        "Fan out dendrite 0",   "Reserved bit 7"};
    std::string text;
    // Bits are named from the lowest up: flags 5 is bits 0 and 2 and gives "Sequential dendrites,
    // Per-axis scale".
    for (int bit = 0; bit < 8; ++bit) {
        if ((flags & (1u << bit)) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += bits[bit];
    }
    return text;
}
