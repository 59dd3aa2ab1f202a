/*
 * Puts the numbers of Creatures 1 and 2 records into words. Small lookups choose the label source
 * by game, and the public functions combine their labels with numbers, falling back step by step
 * when a name, a capture or a setting is absent. Script, object and neuron references are built
 * once and reused by the stimulus and instinct texts. Nothing here keeps state, so each text
 * depends on its arguments and the label stores.
 */
#include "describe/ClassicVocabulary.h"

#include "describe/ClassicNames.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2DetailsEvent.h"
#include "engine/model/C2DetailsSections.h"
#include "labels/GameLabels.h"
#include "labels/LabelStore.h"
#include "labels/NumberFormat.h"

#include <array>
#include <utility>

namespace Describe {
namespace {

using InspectorUi::FormatInteger;
using namespace ClassicNames;

constexpr std::array<std::pair<char, const char*>, 8> kEventKinds = {{{'A', "Action"},
                                                                      {'I', "Reflex"},
                                                                      {'N', "Instinct"},
                                                                      {'P', "Rest interrupted"},
                                                                      {'R', "Learning"},
                                                                      {'S', "Stimulus"},
                                                                      {'T', "Attention"},
                                                                      {'W', "Sleep"}}};

std::string StimulusName(GameKind game, std::int32_t stimulus) {
    return IsC1(game) ? C1StimulusLabel(stimulus) : C2Label("stimuli.txt", stimulus, "Stimulus");
}

std::string ScriptEventLabel(GameKind game, std::int32_t event) {
    return IsC1(game) ? C1ScriptEventLabel(event) : C2Label("script_events.txt", event, "Event");
}

std::string OrganClassLabel(std::int32_t organClass) {
    return C2Label("organ_classes.txt", organClass, "Organ");
}

// The prefix (which ends in the lookup's noun), then the label and, when asked, its number. A label
// that is only the lookup's fallback ("Stimulus 3") already says what the prefix says: the number
// follows the prefix alone, once, rather than "Stimulus Stimulus 3 (3)".
wxString NamedAfterPrefix(const wxString& prefix, const std::string& noun, std::int32_t number,
                          const std::string& label, bool withNumber) {
    // The noun has to be the one the label lookup used for its fallback, or the comparison misses
    // and the words double. Script event 300 without a label gives "CAOS script event 300",
    // whatever withNumber says.
    if (label == FallbackLabel(noun, number))
        return prefix + " " + FormatInteger(number);
    return prefix + " " + (withNumber ? LabelWithNumber(number, label) : Utf8(label));
}

wxString StimulusText(GameKind game, std::int32_t stimulus, bool withNumber) {
    return NamedAfterPrefix("Stimulus", "Stimulus", stimulus, StimulusName(game, stimulus), withNumber);
}

wxString ScriptEventText(GameKind game, std::int32_t event) {
    return NamedAfterPrefix("CAOS script event", "Event", event, ScriptEventLabel(game, event), true);
}

} // namespace

wxString LabelWithNumber(std::int32_t number, const std::string& label) {
    return Utf8(label) + " (" + FormatInteger(number) + ")";
}

wxString LobeNeuronReference(GameKind game, std::int32_t lobe, std::int32_t neuron,
                             const ClassicSetting* setting) {
    if (lobe < 0)
        return "Unconnected";
    // The pointer refers into the caller's setting and is null when there is no setting or it has
    // no sources; the neuron is then named without them.
    const std::string neuronText = LobeNeuronText(
        game, lobe, neuron,
        setting != nullptr && setting->perceptionSources ? &*setting->perceptionSources : nullptr);
    return Utf8(LobeLabel(game, lobe)) + ": " + Utf8(neuronText) + " (" + FormatInteger(lobe) + ":" +
           FormatInteger(neuron) + ")";
}

wxString ObjectReferenceText(GameKind game, const C2Details::Capture* capture, std::int32_t category,
                             std::uint32_t id) {
    const wxString kindWord = IsC1(game) ? "object" : "UNID";
    // Id 0 is settled before the capture is consulted, so it can never pick up a classifier. A
    // category of 0 or more is still worth showing, as it may be all that was recorded.
    if (id == 0) {
        if (category < 0)
            return "No object";
        return LabelWithNumber(category, CategoryLabel(game, category)) + ", no " + kindWord;
    }
    if (capture != nullptr) {
        // The lookup uses the signed form of the id, so 4294967295 is searched as -1, while the
        // fallback text below prints it unsigned. An entry that is present but not known also goes
        // to the fallback.
        const auto found = capture->unidClasses.find(static_cast<std::int32_t>(id));
        if (found != capture->unidClasses.end() && found->second.known) {
            const C2Details::UnidClass& object = found->second;
            return Utf8(ObjectDescription(game, object.family, object.genus, object.species, id));
        }
    }
    wxString text;
    if (category >= 0)
        text = Utf8(CategoryLabel(game, category)) + " ";
    return text + kindWord + " #" + Unsigned(id);
}

wxString ScriptReferenceText(GameKind game, const ScriptReference& script) {
    // Zero is an accepted member; one negative number among the four is enough to drop the whole
    // reference.
    for (const std::int32_t member : script) {
        if (member < 0)
            return "Script not recorded";
    }
    return Utf8(ScriptEventDescription(game, script[0], script[1], script[2], script[3]));
}

wxString StimulusReferenceText(GameKind game, const C2Details::Event& event) {
    if (event.stimulus >= 0)
        return Utf8(StimulusName(game, event.stimulus)) + " (#" + FormatInteger(event.stimulus) + ")";
    // Only the family is tested here. A script with a family but a negative genus, species or
    // event therefore ends as "Script not recorded", not as the text below.
    if (event.runningScript[0] >= 0)
        return ScriptReferenceText(game, event.runningScript);
    return "Script-generated stimulus";
}

// A letter outside the table is widened through unsigned char, so a byte such as 0xE9 becomes the
// character U+00E9 even where char is signed.
wxString C2EventKindName(char kind) {
    for (const auto& [letter, name] : kEventKinds) {
        if (letter == kind)
            return name;
    }
    // The letter is one byte of engine text; as a character of its own it cannot be lost.
    return wxString(wxUniChar(static_cast<unsigned char>(kind)));
}

wxString SourcesText(GameKind game, const C2Details::InstinctFields& instinct) {
    wxString text;
    for (std::size_t slot = 0; slot < instinct.sourceLobes.size(); ++slot) {
        // Empty slots are skipped wherever they stand, so lobes 0, 2, 0, 3 give two references
        // with one " + " between them. Lobe and neuron are read from the same slot of two parallel
        // arrays.
        if (instinct.sourceLobes[slot] == 0)
            continue;
        if (!text.empty())
            text += " + ";
        text += LobeNeuronReference(game, instinct.sourceLobes[slot], instinct.sourceNeurons[slot], nullptr);
    }
    return text.empty() ? wxString("No sources") : text;
}

wxString StimulusSourceText(GameKind game, const C2Details::InjectionRecord& injection) {
    const std::int32_t n = injection.sourceDetail1;
    const std::int32_t c = injection.sourceDetail2;
    // The second detail is a category for a stimulus, a script genus for a script, and a chemical
    // for an emitter or an instinct. It is looked up both ways here, and each case takes the label
    // that fits its kind.
    const std::string category = CategoryLabel(game, c);
    const std::string chemical = ChemicalLabel(game, c);
    const auto kind = static_cast<std::uint32_t>(injection.source);
    if (IsC1(game)) {
        switch (kind) {
        case 1:
            return (n < 0 ? wxString("Stimulus not built in") : StimulusText(game, n, false)) + " from " +
                   LabelWithNumber(c, category);
        case 2:
            return ScriptEventText(game, n) + ", script genus " + FormatInteger(c);
        case 3:
            return "Biochemistry reaction " + FormatInteger(n);
        case 4:
            return "Emitter " + FormatInteger(n) + ", emits " + LabelWithNumber(c, chemical);
        case 5:
            return "Instinct motor " + LabelWithNumber(n, ActionNeuronLabel(game, n)) + ", reinforcer " +
                   LabelWithNumber(c, chemical);
        case 6:
            return "Unused source";
        case 7:
            return "Bacteria";
        default:
            return "Unknown source";
        }
    }
    switch (kind) {
    case 1:
        return StimulusText(game, n, true) + " from " + LabelWithNumber(c, category);
    case 2:
        return ScriptEventText(game, n) + ", script genus " + FormatInteger(c);
    case 3:
        return "Reaction in organ class " + LabelWithNumber(n, OrganClassLabel(n));
    case 4:
        return "Emitter in organ class " + LabelWithNumber(n, OrganClassLabel(n));
    case 5: {
        // MotorName rather than the plain action label, because motor 16 has its own wording in
        // Creatures 2.
        return "Instinct motor " + LabelWithNumber(n, MotorName(game, n)) + ", reinforcer " +
               LabelWithNumber(c, chemical);
    }
    case 6:
        return "Organ";
    case 7:
        return "Bacteria";
    default:
        return "Unknown source";
    }
}

wxString PerceptionCellLabel(GameKind game, std::int64_t engineBuild, const std::string& conceptTrace,
                             std::optional<std::int32_t> perceptionWidth) {
    // This test comes before any parsing, because the older engines' traces hold raw cell labels
    // instead of lobe:neuron pairs.
    if (!IsC1(game) && engineBuild <= 45)
        return DecodeGameText(PerceptionLabelListText(conceptTrace, perceptionWidth));
    const LabelStore& store = IsC1(game) ? C1Labels() : C2Labels();
    wxString named;
    std::size_t start = 0;
    // The bound includes the size itself: the last item sets start to size + 1, which ends the
    // loop. An empty trace or a trailing comma yields one empty item, which is skipped.
    while (start <= conceptTrace.size()) {
        std::size_t comma = conceptTrace.find(',', start);
        if (comma == std::string::npos)
            comma = conceptTrace.size();
        const std::string item = TrimText(conceptTrace.substr(start, comma - start));
        start = comma + 1;
        if (item.empty())
            continue;
        const std::size_t colon = item.find(':');
        std::int32_t lobe = 0;
        std::int32_t neuron = 0;
        // A trace that is not a list of cells is shown as the engine wrote it.
        if (colon == std::string::npos || !ParseIntInRange(item.substr(0, colon), lobe, 0, 255) ||
            !ParseIntInRange(item.substr(colon + 1), neuron, 0, 65535))
            return DecodeGameText(conceptTrace);
        if (!named.empty())
            named += ", ";
        if (lobe == 0)
            named += "Perception cell " + FormatInteger(neuron) + " (no perceptible lobe feeds it)";
        else
            named += Utf8(LobeLabel(game, lobe)) + ": " + Utf8(store.NeuronLabelOr(lobe, neuron));
    }
    // Nothing is named when the trace is empty or holds only commas and blanks.
    return named.empty() ? DecodeGameText(conceptTrace) : named;
}

} // namespace Describe
