/*
 * Loads the Creatures 1 and 2 label files once, before the first test, and builds the small
 * Creatures 3 catalogue on first use. Tests share both, so they must treat them as read-only.
 */
#include "DescribeFixtures.h"

#include "labels/Catalogue.h"
#include "labels/GameLabels.h"
#include "labels/LabelStore.h"

#include <gtest/gtest.h>

#include <string>

namespace DescribeTest {
namespace {

class LabelFixtures : public testing::Environment {
public:
    void SetUp() override {
        const std::string root = std::string(QUORLIN_FIXTURES) + "/describe/labels/";
        // If a file fails to load, this fatal failure makes googletest skip the tests instead of
        // reporting every label as wrong.
        ASSERT_TRUE(LoadLabelFiles(C1Labels(), root + "c1"));
        ASSERT_TRUE(LoadLabelFiles(C2Labels(), root + "c2"));
    }
};

// Registered during static initialisation; googletest takes ownership, so the object must not be
// deleted here.
[[maybe_unused]] testing::Environment* const kLabels = testing::AddGlobalTestEnvironment(new LabelFixtures);

} // namespace

std::shared_ptr<const Catalogue> TestCatalogue() {
    static const std::shared_ptr<const Catalogue> catalogue = [] {
        Catalogue::SectionMap sections;
        sections["Agent Help 2 21 3"] = {"carrot"};
        sections["Agent Categories"] = {"toy", "food"};
        sections["Creature Actions"] = {"quiescent", "push", "rest"};
        sections["Action Script To Neuron Mappings"] = {"0", "1", "2"};
        sections["Creature Drives"] = {"pain", "hunger"};
        // List position is the chemical number, so three empty names put Glucose at 3.
        sections["chemical_names"] = {"", "", "", "Glucose"};
        sections["Brain Lobes"] = {"Attention", "Decision", "Drive"};
        sections["Brain Lobe Quads"] = {"attn", "decn", "driv"};
        sections["Brain Lobe Neuron Names"] = {"Attention Neurons", "Creature Actions", "Creature Drives"};
        return std::make_shared<const Catalogue>(std::move(sections), std::string());
    }();
    return catalogue;
}

} // namespace DescribeTest
