/*
 * Turns the label store of Creatures 1 or 2 into the string lists a catalogue holds, where an
 * entry's position is its number, so gaps are filled with a numbered placeholder instead of being
 * left out. The Creatures 2 builder takes all names from one copy of the store; the Creatures 1
 * builder asks the store for each label and uses a copy for classifier names and for finding each
 * lobe's last named neuron. Neuron names go into one section per lobe, which an index section
 * lists by name.
 */
#include "labels/ClassicMetadata.h"

#include "labels/GameLabels.h"

#include <charconv>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

const std::string kCategories = "Agent Categories";
const std::string kDrives = "Creature Drives";
const std::string kChemicals = "chemical_names";
const std::string kLobes = "Brain Lobes";
const std::string kDriveChemicals = "drive_chemical_numbers";
const std::string kActions = "Creature Actions";
const std::string kLobeQuads = "Brain Lobe Quads";
const std::string kLobeNeuronNames = "Brain Lobe Neuron Names";
const std::string kAgentHelp = "Agent Help ";

// The lobe whose neurons stand for the creature's actions.
constexpr std::int32_t kActionLobe = 6;
constexpr std::int32_t kActionCount = 16;

// A lobe without names and a neuron missing from a named lobe both end in the numbered text, for
// example "Neuron 5".
std::string NeuronNameOr(const LabelMaps& maps, std::int32_t lobe, std::int32_t neuron) {
    const auto byLobe = maps.neuronNames.find(lobe);
    if (byLobe != maps.neuronNames.end()) {
        const auto entry = byLobe->second.find(neuron);
        if (entry != byLobe->second.end())
            return entry->second;
    }
    return FallbackLabel("Neuron", neuron);
}

// The highest named neuron of a lobe, when it has any.
std::optional<std::int32_t> HighestNamedNeuron(const LabelMaps& maps, std::int32_t lobe) {
    const auto byLobe = maps.neuronNames.find(lobe);
    // The last key is the largest, so a negative one means that no neuron from 0 up has a name.
    if (byLobe == maps.neuronNames.end() || byLobe->second.empty() || byLobe->second.rbegin()->first < 0)
        return std::nullopt;
    return byLobe->second.rbegin()->first;
}

void AddAgentHelp(Catalogue::SectionMap& sections, const LabelMaps& maps) {
    for (const auto& [key, name] : maps.classifierNames) {
        // Key 2, 1, 5 gives the section "Agent Help 2 1 5", whose single entry is the name;
        // assigning replaces a list already under that key.
        sections[kAgentHelp + DecimalText(key.family) + " " + DecimalText(key.genus) + " " +
                 DecimalText(key.species)] = {name};
    }
}

} // namespace

void FillMetadataSection(Catalogue::SectionMap& sections, const std::string& section, const LabelMaps& labels,
                         const std::string& file, std::int32_t count, const std::string& noun) {
    // The section comes into being here even for a count of 0, and entries are added behind those
    // it already holds, so a second call for the same section would shift the numbering.
    std::vector<std::string>& entries = sections[section];
    const auto byFile = labels.labels.find(file);
    for (std::int32_t i = 0; i < count; ++i) {
        if (byFile != labels.labels.end()) {
            const auto entry = byFile->second.find(i);
            if (entry != byFile->second.end()) {
                entries.push_back(entry->second);
                continue;
            }
        }
        entries.push_back(FallbackLabel(noun, i));
    }
}

void FillC1MetadataSection(Catalogue::SectionMap& sections, const std::string& section,
                           const LabelStore& store, const std::string& file, std::int32_t count,
                           const std::string& noun) {
    std::vector<std::string>& entries = sections[section];
    for (std::int32_t i = 0; i < count; ++i)
        entries.push_back(store.FileLabelOr(file, i, noun));
}

Catalogue::SectionMap BuildC2MetadataFrom(const LabelStore& store) {
    // One copy, so that the whole result reflects one load of the store.
    const LabelMaps maps = store.Copy();
    Catalogue::SectionMap sections;
    sections["C2 Metadata"] = {"2", DecimalText(static_cast<std::int64_t>(store.LoadGeneration()))};
    FillMetadataSection(sections, kCategories, maps, "object_categories.txt", 40, "Category");
    FillMetadataSection(sections, kDrives, maps, "drives.txt", 17, "Drive");
    FillMetadataSection(sections, kChemicals, maps, "chemicals.txt", 256, "Chemical");
    FillMetadataSection(sections, kLobes, maps, "lobes.txt", 256, "Lobe");
    std::vector<std::string>& driveChemicals = sections[kDriveChemicals];
    // The entry at position i is i + 1: drive 0 gets chemical 1 and drive 16 gets chemical 17. The
    // upper bound has to match the number of drives filled in above.
    for (std::int32_t i = 1; i <= 17; ++i)
        driveChemicals.push_back(DecimalText(i));
    std::vector<std::string>& actions = sections[kActions];
    for (std::int32_t k = 0; k < kActionCount; ++k)
        actions.push_back(NeuronNameOr(maps, kActionLobe, k));
    // Both lists grow once per lobe, so position k belongs to lobe k in each. For lobe 5 they get
    // "c2:5" and "C2 neurons 5"; a section of that second name is made just for a lobe with a
    // named neuron, so its lookup can come up empty.
    for (std::int32_t k = 0; k < 256; ++k) {
        const std::string name = "C2 neurons " + DecimalText(k);
        sections[kLobeQuads].push_back("c2:" + DecimalText(k));
        sections[kLobeNeuronNames].push_back(name);
        if (const auto highest = HighestNamedNeuron(maps, k)) {
            std::vector<std::string>& neurons = sections[name];
            // Names at neurons 0 and 3 alone give four entries, with "Neuron 1" and "Neuron 2"
            // between them.
            for (std::int32_t n = 0; n <= *highest; ++n)
                neurons.push_back(NeuronNameOr(maps, k, n));
        }
    }
    AddAgentHelp(sections, maps);
    return sections;
}

Catalogue::SectionMap BuildC1MetadataFrom(const LabelStore& store) {
    Catalogue::SectionMap sections;
    sections["C1 Metadata"] = {"1", DecimalText(static_cast<std::int64_t>(store.LoadGeneration()))};
    FillC1MetadataSection(sections, kCategories, store, "object_categories.txt", 40, "Category");
    FillC1MetadataSection(sections, kDrives, store, "drives.txt", 13, "Drive");
    FillC1MetadataSection(sections, kChemicals, store, "chemicals.txt", 256, "Chemical");
    FillC1MetadataSection(sections, kLobes, store, "lobes.txt", 32, "Lobe");
    std::vector<std::string>& driveChemicals = sections[kDriveChemicals];
    for (std::int32_t i = 1; i <= 13; ++i)
        driveChemicals.push_back(DecimalText(i));
    std::vector<std::string>& actions = sections[kActions];
    for (std::int32_t k = 0; k < kActionCount; ++k)
        actions.push_back(store.NeuronLabelOr(kActionLobe, k));
    // The copy can be walked, which classifier names and the search for the highest neuron need.
    const LabelMaps maps = store.Copy();
    AddAgentHelp(sections, maps);
    for (std::int32_t k = 0; k < 32; ++k) {
        const std::string name = "C1 neurons " + DecimalText(k);
        sections[kLobeQuads].push_back("c1:" + DecimalText(k));
        sections[kLobeNeuronNames].push_back(name);
        if (const auto highest = HighestNamedNeuron(maps, k)) {
            std::vector<std::string>& neurons = sections[name];
            for (std::int32_t n = 0; n <= *highest; ++n)
                neurons.push_back(store.NeuronLabelOr(k, n));
        }
    }
    return sections;
}

Catalogue::SectionMap BuildC1Metadata() {
    return BuildC1MetadataFrom(C1Labels());
}

Catalogue::SectionMap BuildC2Metadata() {
    return BuildC2MetadataFrom(C2Labels());
}

std::shared_ptr<const Catalogue> MakeC2Catalogue() {
    return std::make_shared<const Catalogue>(BuildC2Metadata(), std::string());
}
