/*
 * Checks how the files listed in a folder are cut down to those that get read. Names with the same
 * base and extension are one topic, of which one file is chosen by its language tag, and the
 * chosen files come back in byte order of their names. SplitCatalogueFileName, which takes a name
 * apart into these pieces, is tested by itself.
 */
#include "labels/CatalogueSelection.h"

#include <gtest/gtest.h>

namespace {

// All files get the same numbers, so only their names can decide. The names are copied out because
// the selection refers into the local list, which ends with this function.
std::vector<std::string> Selected(const std::vector<std::string>& names) {
    std::vector<CatalogueFile> files;
    for (const std::string& name : names)
        files.push_back(CatalogueFile{"/folder/" + name, name, 1, 1});
    std::vector<std::string> result;
    for (const CatalogueFile& file : SelectCatalogueFiles(files))
        result.push_back(file.name);
    return result;
}

struct SelectionCase {
    const char* what;
    std::vector<std::string> listed;
    std::vector<std::string> read;
};

class CatalogueSelectionCases : public testing::TestWithParam<SelectionCase> {};

TEST_P(CatalogueSelectionCases, ReadsOneFilePerTopicInNameOrder) {
    EXPECT_EQ(Selected(GetParam().listed), GetParam().read) << GetParam().what;
}

// The rows together give the order of preference: "-en", no tag, "-EN", "-EN" with a region, then
// whichever was listed first. The text after a hyphen is not checked for being a language, so
// Agent-Tools and Agent-Help count as one topic and the second is not read.
const SelectionCase kSelectionCases[] = {
    {"empty folder", {}, {}},
    {"english tag wins over the untranslated file",
     {"Brain.catalogue", "Brain-en.catalogue"},
     {"Brain-en.catalogue"}},
    {"untranslated file wins over the upper-case tag",
     {"Brain-EN.catalogue", "Brain.catalogue"},
     {"Brain.catalogue"}},
    {"lower-case tag with a region is not preferred",
     {"Brain-en-GB.catalogue", "Brain.catalogue"},
     {"Brain.catalogue"}},
    {"upper-case tag wins over the same tag with a region",
     {"Brain-EN-GB.catalogue", "Brain-de.catalogue", "Brain-EN.catalogue"},
     {"Brain-EN.catalogue"}},
    {"upper-case tag with a region wins over other languages",
     {"Brain-de.catalogue", "Brain-EN-GB.catalogue"},
     {"Brain-EN-GB.catalogue"}},
    {"only translations: the first listed",
     {"Brain-fr.catalogue", "Brain-de.catalogue"},
     {"Brain-fr.catalogue"}},
    {"hyphen that is no language tag",
     {"Agent-Tools.catalogue", "Agent-Help.catalogue"},
     {"Agent-Tools.catalogue"}},
    {"extensions that differ are two topics",
     {"Brain.catalogue", "Brain.CATALOGUE"},
     {"Brain.CATALOGUE", "Brain.catalogue"}},
    {"byte order: capitals first",
     {"alpha.catalogue", "Zeta.catalogue", "Beta.catalogue"},
     {"Beta.catalogue", "Zeta.catalogue", "alpha.catalogue"}},
    {"prefix sorts first", {"Brain2.catalogue", "Brain.catalogue"}, {"Brain.catalogue", "Brain2.catalogue"}},
    {"hyphen after the first dot splits nothing",
     {"Brain.old-en.catalogue", "Brain.catalogue"},
     {"Brain.catalogue", "Brain.old-en.catalogue"}},
};

INSTANTIATE_TEST_SUITE_P(Folders, CatalogueSelectionCases, testing::ValuesIn(kSelectionCases));

// Only the part before the first dot is split, and only at its first two hyphens, so the region
// keeps "GB-x" whole. The extension runs from the first dot, not the last.
TEST(CatalogueFileNameSplit, TakesTheStemApartAtItsHyphens) {
    const CatalogueFileName gb = SplitCatalogueFileName("Brain-EN-GB-x.catalogue");
    EXPECT_EQ(gb.base, "Brain");
    EXPECT_EQ(gb.language, "EN");
    EXPECT_EQ(gb.region, "GB-x");
    EXPECT_EQ(gb.extension, ".catalogue");
    const CatalogueFileName old = SplitCatalogueFileName("Brain.old.catalogue");
    EXPECT_EQ(old.base, "Brain");
    EXPECT_EQ(old.extension, ".old.catalogue");
    EXPECT_EQ(old.language, "");
    const CatalogueFileName bare = SplitCatalogueFileName("README");
    EXPECT_EQ(bare.base, "README");
    EXPECT_EQ(bare.extension, "");
}

// The result holds references, not copies, so the given list must outlive it and must not be
// reallocated meanwhile.
TEST(CatalogueSelection, RefersIntoTheGivenList) {
    std::vector<CatalogueFile> files = {{"/f/Brain.catalogue", "Brain.catalogue", 5, 9}};
    const auto selected = SelectCatalogueFiles(files);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(&selected[0].get(), &files[0]);
}

} // namespace
