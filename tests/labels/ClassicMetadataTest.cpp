// The catalogue sections built for Creatures 1 and 2 from the program's own label stores.

#include "labels/ClassicMetadata.h"
#include "labels/GameLabels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The result is just text under the QUORLIN_FIXTURES folder. A wrong folder name shows up later,
// where a test asserts that LoadLabelFiles succeeded.
std::string Fixture(const char* folder) {
    return std::string(QUORLIN_FIXTURES) + "/classic/" + folder;
}

std::vector<std::string> C2Files() {
    return {"ClassifierNames.txt", "ages.txt",         "chemicals.txt",        "drives.txt",
            "lobes.txt",           "neuron_names.txt", "object_categories.txt"};
}

// Both ends are included: Numbered("Drive ", 0, 16) gives 17 entries, "Drive 0" to "Drive 16". An
// empty prefix gives bare numbers, and a last below first gives an empty list.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> entries;
    for (int i = first; i <= last; ++i)
        entries.push_back(prefix + std::to_string(i));
    return entries;
}

} // namespace

TEST(ClassicMetadataTest, C2WithoutLabelFilesGivesFallbacks) {
    LabelStore store(C2Files(), "c2", "chemicals.txt", {});
    const Catalogue::SectionMap sections = BuildC2MetadataFrom(store);
    // The second entry is the store's load generation, still 0 because nothing has been loaded
    // into this store.
    EXPECT_EQ(sections.at("C2 Metadata"), (std::vector<std::string>{"2", "0"}));
    EXPECT_EQ(sections.at("Creature Drives"), Numbered("Drive ", 0, 16));
    EXPECT_EQ(sections.at("Brain Lobes"), Numbered("Lobe ", 0, 255));
    EXPECT_EQ(sections.at("Creature Actions"), Numbered("Neuron ", 0, 15));
    EXPECT_EQ(sections.at("Agent Categories").size(), 40U);
    EXPECT_EQ(sections.at("chemical_names").size(), 256U);
    // As many entries as there are drives, but counted from 1, so drive 0 stands beside "1" and
    // drive 16 beside "17".
    EXPECT_EQ(sections.at("drive_chemical_numbers"), Numbered("", 1, 17));
    EXPECT_EQ(sections.at("Brain Lobe Quads"), Numbered("c2:", 0, 255));
    EXPECT_EQ(sections.at("Brain Lobe Neuron Names"), Numbered("C2 neurons ", 0, 255));
    // rfind with position 0 can match at the very start alone, so 0 means "starts with". Without
    // labels no per-lobe or per-agent section exists, although "Brain Lobe Neuron Names" above
    // still lists a section name for all 256 lobes.
    for (const auto& [name, entries] : sections) {
        EXPECT_NE(name.rfind("C2 neurons ", 0), 0U) << name;
        EXPECT_NE(name.rfind("Agent Help ", 0), 0U) << name;
    }
}

TEST(ClassicMetadataTest, C2LabelsFillTheSections) {
    LabelStore store(C2Files(), "c2", "chemicals.txt", {});
    ASSERT_TRUE(LoadLabelFiles(store, Fixture("c2_labels_lobe3_names")));
    const Catalogue::SectionMap sections = BuildC2MetadataFrom(store);
    EXPECT_EQ(sections.at("C2 Metadata")[1], std::to_string(store.LoadGeneration()));
    EXPECT_EQ(sections.at("Creature Drives")[2], "Hunger");
    EXPECT_EQ(sections.at("Creature Drives")[1], "Drive 1");
    EXPECT_EQ(sections.at("Brain Lobes")[255], "Last lobe");
    EXPECT_EQ(sections.at("Creature Actions")[3], "push");
    EXPECT_EQ(sections.at("Creature Actions")[4], "Neuron 4");
    // A lobe's section runs up to its highest labelled neuron, and the gaps are filled with
    // numbered names: labels at 0 and 5 give six entries.
    EXPECT_EQ(sections.at("C2 neurons 3"),
              (std::vector<std::string>{"first", "Neuron 1", "Neuron 2", "Neuron 3", "Neuron 4", "sixth"}));
    EXPECT_EQ(sections.count("C2 neurons 4"), 0U);
    // A third number of -1 makes the entry a family-wide one. AgentName falls back to it below for
    // 2 5 9.
    EXPECT_EQ(sections.at("Agent Help 2 5 -1"), (std::vector<std::string>{"Toy family"}));
    EXPECT_EQ(sections.at("Agent Help 2 11 3"), (std::vector<std::string>{"Cheese"}));

    // The catalogue built from it names neurons, lobes and agents, with the family-wide fallback.
    const Catalogue catalogue(sections, std::string());
    // The section holds "sixth"; NeuronName returns it with a capital first letter.
    EXPECT_EQ(NeuronName(catalogue, 3, 5), "Sixth");
    EXPECT_EQ(NeuronName(catalogue, 4, 0), "Neuron 0");
    EXPECT_EQ(CatalogueLobeName(catalogue, 0), "Perception");
    EXPECT_EQ(AgentName(catalogue, 2, 5, 9), "Toy family");
    EXPECT_EQ(LobeIndexForToken(catalogue, "c2:7"), 7);
}

TEST(ClassicMetadataTest, BuildingTwiceGivesEqualMapsUntilAReload) {
    LabelStore store(C2Files(), "c2", "chemicals.txt", {});
    ASSERT_TRUE(LoadLabelFiles(store, Fixture("c2_labels_lobe3_names")));
    const Catalogue::SectionMap first = BuildC2MetadataFrom(store);
    // Whole maps are compared, so building must not advance the generation held in the metadata
    // section. A reload of unchanged files must advance it.
    EXPECT_EQ(BuildC2MetadataFrom(store), first);
    ASSERT_TRUE(store.Reload());
    EXPECT_NE(BuildC2MetadataFrom(store).at("C2 Metadata")[1], first.at("C2 Metadata")[1]);
}

TEST(ClassicMetadataTest, C1TakesThirteenDrivesAndThirtyTwoLobes) {
    LabelStore store({"drives.txt", "lobes.txt", "neuron_names.txt", "ClassifierNames.txt"}, "c1",
                     "drives.txt", {});
    ASSERT_TRUE(LoadLabelFiles(store, Fixture("c1_labels_21_drives")));
    const Catalogue::SectionMap sections = BuildC1MetadataFrom(store);
    EXPECT_EQ(sections.at("C1 Metadata")[0], "1");
    // This has to be an ASSERT: the next line reads index 12, which would be out of bounds in a
    // shorter vector.
    ASSERT_EQ(sections.at("Creature Drives").size(), 13U);
    EXPECT_EQ(sections.at("Creature Drives")[12], "Drive name 12");
    EXPECT_EQ(sections.at("drive_chemical_numbers"), Numbered("", 1, 13));
    EXPECT_EQ(sections.at("Brain Lobes"), Numbered("Lobe ", 0, 31));
    EXPECT_EQ(sections.at("Brain Lobe Quads"), Numbered("c1:", 0, 31));
    EXPECT_EQ(sections.at("Brain Lobe Neuron Names"), Numbered("C1 neurons ", 0, 31));
    EXPECT_EQ(sections.at("C1 neurons 31"), (std::vector<std::string>{"Neuron 0", "Neuron 1", "far neuron"}));
    // Lobe 31 is the last of the 32, so 40 is out of range and gets no section.
    EXPECT_EQ(sections.count("C1 neurons 40"), 0U);
}

TEST(ClassicMetadataTest, ProcessStoresGiveTheirMarkers) {
    // The process-wide stores may have been loaded by other tests, so the game number is checked
    // and the generation is left alone.
    EXPECT_EQ(BuildC1Metadata().at("C1 Metadata")[0], "1");
    const auto catalogue = MakeC2Catalogue();
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->Sections().at("C2 Metadata")[0], "2");
    // This compares pointers, not contents: a second call makes a new catalogue. The first one is
    // still held, so the addresses can't coincide.
    EXPECT_NE(MakeC2Catalogue(), catalogue);
}
