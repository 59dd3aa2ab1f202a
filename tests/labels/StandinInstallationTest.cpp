// The stand-in game's installation (tools/standin/installation): every catalogue file reads to its end,
// the lobe tables run in step, and each lobe's neuron names name a section that is there (or none).
// What Quorlin makes of the installation through its discovery is tested with the running stand-in.

#include "labels/Catalogue.h"
#include "labels/CatalogueFile.h"
#include "labels/CatalogueSelection.h"
#include "labels/Installation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const fs::path kCatalogues = fs::path(QUORLIN_SOURCE_DIR) / "tools/standin/installation/Catalogue";

TEST(StandinInstallation, EveryCatalogueFileReadsWhole) {
    std::vector<CatalogueFile> files;
    ASSERT_TRUE(ListCatalogueFiles(kCatalogues, files));
    ASSERT_FALSE(files.empty());
    // One topic per file: a hyphen in a name would make two files one topic, and one of them unread.
    EXPECT_EQ(SelectCatalogueFiles(files).size(), files.size());
    Catalogue::SectionMap sections;
    for (const CatalogueFile& file : files) {
        const CatalogueReadResult result = ReadCatalogueFile(file.path);
        EXPECT_TRUE(result.ok) << file.name;
        for (const CatalogueEntry& entry : result.entries) {
            EXPECT_TRUE(entry.complete) << file.name << ": " << entry.name;
            EXPECT_TRUE(sections.emplace(entry.name, entry.values).second) << "defined twice: " << entry.name;
        }
    }

    const Catalogue catalogue(sections, "Docking Station");
    ASSERT_EQ(catalogue.LobeNames().size(), catalogue.LobeTags().size());
    ASSERT_EQ(catalogue.LobeNeuronSections().size(), catalogue.LobeTags().size());
    for (const std::string& section : catalogue.LobeNeuronSections())
        EXPECT_TRUE(section.empty() || sections.count(section) == 1) << section;
    EXPECT_EQ(catalogue.AgentCategoryNames().size(), 40u);
    EXPECT_EQ(catalogue.CellularAutomataNames().size(), 20u);
    EXPECT_EQ(catalogue.CellularAutomataName(1), "Light");
    EXPECT_EQ(catalogue.AgentName(2, 21, 10), "Ball");
    EXPECT_EQ(catalogue.DriveNames().size(), 20u);
    EXPECT_EQ(catalogue.CreatureActionNames().size(), 14u);
    EXPECT_EQ(catalogue.ChemicalNames().size(), 256u);
    EXPECT_EQ(catalogue.ChemicalName(148), "Pain");
    EXPECT_EQ(catalogue.DriveChemicalNumbers().front(), 148);
    EXPECT_EQ(catalogue.MigrationParameters(), std::optional<std::int32_t>(2));

    // Each drive's chemical carries the drive's name: the navigation drives' chemicals are 199 to 203.
    ASSERT_EQ(catalogue.DriveChemicalNumbers().size(), catalogue.DriveNames().size());
    for (std::size_t drive = 0; drive < catalogue.DriveNames().size(); ++drive) {
        const std::int32_t chemical = catalogue.DriveChemicalNumbers()[drive];
        EXPECT_EQ(catalogue.ChemicalName(chemical).Lower(),
                  catalogue.DriveName(static_cast<std::int32_t>(drive)).Lower())
            << "drive " << drive << ", chemical " << chemical;
    }
    EXPECT_EQ(catalogue.DriveChemicalNumbers()[15], 199);
    EXPECT_EQ(catalogue.ChemicalName(203), "Wait");
}

} // namespace
