/*
 * Builds a small installation on disk and checks what CatalogueCache publishes from it: when
 * LoadCatalogue keeps the current object, when it replaces it, and how the main game's folder, the
 * docked game's folder and the world's folder merge into one set of sections. The fixture's Load
 * runs LoadCatalogue and hands back CurrentCatalogue, so comparing two returned pointers tells
 * whether a rebuild took place. The tests hold on to the older pointers, which keeps those objects
 * alive and stops a new one from turning up at the same address. The tests outside the fixture
 * blank the running engine and see what is published when there is no installation.
 */
#include "InstallationTree.h"

#include "labels/CatalogueCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Sections = Catalogue::SectionMap;

class CatalogueCacheTest : public testing::Test {
protected:
    // The auxiliary entry is relative: its "..\\" leaves the Docking Station folder for the
    // sibling Creatures 3 folder, the one Docked writes to.
    void SetUp() override {
        tree.WriteMachineCfg({{"Main Directory", tree.engine.string() + "\\"},
                              {"Catalogue Directory", "Catalogue\\"},
                              {"Game Name", "Docking Station"},
                              {"Auxiliary 1 Catalogue Directory", "..\\Creatures 3\\Catalogue\\"}});
        // Both folders exist but are empty before each test. The world's folder is not made here,
        // so a test that never calls World runs without one.
        tree.Folder("Docking Station/Catalogue");
        tree.Folder("Creatures 3/Catalogue");
    }

    void Main(const std::string& file, const std::string& text) {
        tree.WriteFile(fs::path("Docking Station/Catalogue") / file, text);
    }
    void Docked(const std::string& file, const std::string& text) {
        tree.WriteFile(fs::path("Creatures 3/Catalogue") / file, text);
    }
    void World(const std::string& file, const std::string& text) {
        tree.WriteFile(fs::path("Docking Station/My Worlds/Albia/Catalogue") / file, text);
    }

    // Load() and Load(std::nullopt) are different calls: the first passes the world "Albia", the
    // second passes no world name at all.
    std::shared_ptr<const Catalogue> Load(const std::optional<std::string>& world = std::string("Albia"),
                                          const std::string& game = "Docking Station") {
        cache.LoadCatalogue(world, tree.engine.string(), game);
        return cache.CurrentCatalogue();
    }

    // Must stay above cache: members are initialised in the order of their declaration, and cache
    // is built from tree.Services().
    InstallationTree tree;
    CatalogueCache cache{tree.Services()};
};

TEST_F(CatalogueCacheTest, SameObjectWhileNothingChangedNewOneAfterAChange) {
    Main("Brain.catalogue", "TAG \"Creature Drives\" \"pain\"\n");
    const auto first = Load();
    EXPECT_EQ(first->DriveName(0), "Pain");
    EXPECT_EQ(Load(), first);
    EXPECT_EQ(Load(std::nullopt), first);

    // Only the write time changes.
    const fs::path file = tree.root / "Docking Station/Catalogue/Brain.catalogue";
    // The time is moved by hand, because two writes in quick succession may get the same time from
    // the file system.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    const auto touched = Load();
    EXPECT_NE(touched, first);
    EXPECT_EQ(Load(), touched);

    Main("Brain.catalogue", "TAG \"Creature Drives\" \"hunger\"\n");
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(10));
    const auto rewritten = Load();
    EXPECT_NE(rewritten, touched);
    EXPECT_EQ(rewritten->DriveName(0), "Hunger");

    // Brain.catalogue stays as it is; a file more in the docked folder is enough to make the
    // listing differ.
    Docked("Extra.catalogue", "TAG \"Creature Actions\" \"quiescent\"\n");
    const auto added = Load();
    EXPECT_NE(added, rewritten);
    EXPECT_EQ(added->ActionName(0), "Quiescent");
    // Someone still holding an older catalogue keeps a whole one.
    EXPECT_EQ(first->DriveName(0), "Pain");
}

// The unchanged check looks at sizes and times only; it reads no catalogue file.
TEST_F(CatalogueCacheTest, UnchangedListingParsesNothing) {
    Main("Brain.catalogue", "TAG \"Creature Drives\" \"pain\"\n");
    const fs::path file = tree.root / "Docking Station/Catalogue/Brain.catalogue";
    const auto first = Load();
    const fs::file_time_type time = fs::last_write_time(file);
    // "ache" is as long as "pain", so with the write time put back the size and time are those of
    // the first load and the old text stays in use.
    Main("Brain.catalogue", "TAG \"Creature Drives\" \"ache\"\n");
    fs::last_write_time(file, time);
    EXPECT_EQ(Load(), first);
    EXPECT_EQ(Load()->DriveName(0), "Pain");
}

// A docked section replaces the main one only when it has strictly more values: "Longer" goes from
// one value to two, while "Equal", one against one, stays. OVERRIDE in the docked file wins
// whatever the length, as with "Forced", where one value replaces three. OVERRIDE in the main file
// holds off a longer plain section, but not another OVERRIDE.
TEST_F(CatalogueCacheTest, DockedGamesExtendButDoNotShortenUnlessTheySayOverride) {
    Main("Main.catalogue", "TAG \"Longer\" \"a\"\n"
                           "TAG \"Shorter\" \"a\" \"b\"\n"
                           "TAG \"Equal\" \"a\"\n"
                           "TAG \"Forced\" \"a\" \"b\" \"c\"\n"
                           "TAG OVERRIDE \"Kept Override\" \"a\"\n"
                           "TAG OVERRIDE \"Overridden Override\" \"a\"\n"
                           "TAG \"Main Only\" \"a\"\n");
    Docked("Docked.catalogue", "TAG \"Longer\" \"x\" \"y\"\n"
                               "TAG \"Shorter\" \"x\"\n"
                               "TAG \"Equal\" \"x\"\n"
                               "ARRAY OVERRIDE \"Forced\" 1 \"x\"\n"
                               "TAG \"Kept Override\" \"x\" \"y\"\n"
                               "TAG OVERRIDE \"Overridden Override\" \"x\"\n"
                               "TAG \"Docked Only\" \"x\"\n");
    const Sections expected = {
        {"Docked Only", {"x"}},         {"Equal", {"a"}},        {"Forced", {"x"}},
        {"Kept Override", {"a"}},       {"Longer", {"x", "y"}},  {"Main Only", {"a"}},
        {"Overridden Override", {"x"}}, {"Shorter", {"a", "b"}},
    };
    EXPECT_EQ(Load()->Sections(), expected);
}

// Within one folder neither length nor OVERRIDE counts: the single value in B replaces the three
// that A marked OVERRIDE. The stray 7 in C leaves its statement incomplete, so "Broken" does not
// appear at all. The two D files are one topic in two languages, of which only the English one is
// read.
TEST_F(CatalogueCacheTest, WithinAFolderTheLaterFileWinsAndBrokenFilesGiveNothing) {
    Main("A.catalogue", "ARRAY OVERRIDE \"S\" 3 \"1\" \"2\" \"3\"\n");
    Main("B.catalogue", "TAG \"S\" \"x\"\n");
    Main("C.catalogue", "TAG \"Broken\" \"v\" 7\n");
    Main("D-de.catalogue", "TAG \"Language\" \"de\"\n");
    Main("D-en.catalogue", "TAG \"Language\" \"en\"\n");
    EXPECT_EQ(Load()->Sections(), (Sections{{"Language", {"en"}}, {"S", {"x"}}}));
}

// "New 1" is added and "Other" is replaced through its OVERRIDE. The plain "Existing" then ends
// the whole world merge, not just its own file: neither "New 2" behind it nor "New 3" in the next
// file arrives.
TEST_F(CatalogueCacheTest, WorldMergeStopsAtAPlainRedefinition) {
    Main("Main.catalogue", "TAG \"Existing\" \"main\"\nTAG \"Other\" \"main\"\n");
    World("A.catalogue",
          "TAG \"New 1\" \"w\"\nTAG OVERRIDE \"Other\" \"w\"\nTAG \"Existing\" \"w\"\nTAG \"New 2\" \"w\"\n");
    World("B.catalogue", "TAG \"New 3\" \"w\"\n");
    EXPECT_EQ(Load()->Sections(), (Sections{{"Existing", {"main"}}, {"New 1", {"w"}}, {"Other", {"w"}}}));
}

// The broken string leaves the overriding statement incomplete. "Existing" then goes altogether
// instead of falling back to its main value; "New", read before it, stays, and the next file is no
// longer merged.
TEST_F(CatalogueCacheTest, WorldSectionCutShortIsDroppedEvenWhereItOverrode) {
    Main("Main.catalogue", "TAG \"Existing\" \"main\"\nTAG \"Kept\" \"main\"\n");
    World("A.catalogue", "TAG \"New\" \"w\"\nTAG OVERRIDE \"Existing\" \"w\" \"runs into the line end\n");
    World("B.catalogue", "TAG \"Never\" \"w\"\n");
    EXPECT_EQ(Load()->Sections(), (Sections{{"Kept", {"main"}}, {"New", {"w"}}}));
}

TEST_F(CatalogueCacheTest, WorldNameChangeRebuildsOnlyWhereAWorldCatalogueIsInvolved) {
    Main("Main.catalogue", "TAG \"Existing\" \"main\"\n");
    World("A.catalogue", "TAG \"World\" \"w\"\n");
    const auto albia = Load("Albia");
    EXPECT_EQ(albia->Sections().count("World"), 1u);
    const auto other = Load("Elsewhere");
    EXPECT_NE(other, albia);
    EXPECT_EQ(other->Sections().count("World"), 0u);
    // Neither "Elsewhere" nor "Third" has a catalogue folder, so going from one to the other
    // leaves the listing the same.
    EXPECT_EQ(Load("Third"), other);
    // An absent world name keeps the last one given.
    EXPECT_EQ(Load(std::nullopt), other);
    EXPECT_EQ(Load("Albia")->Sections().count("World"), 1u);
}

// A plain file now stands where the main folder was. The docked folder could still be listed and
// holds a section, but it is not used on its own.
TEST_F(CatalogueCacheTest, UnlistableMainFolderMeansNoFoldersAtAll) {
    Docked("Docked.catalogue", "TAG \"Docked\" \"x\"\n");
    fs::remove_all(tree.root / "Docking Station/Catalogue");
    tree.WriteFile("Docking Station/Catalogue", "not a folder");
    const auto catalogue = Load();
    EXPECT_TRUE(catalogue->Sections().empty());
}

TEST_F(CatalogueCacheTest, InstallationThatVanishesKeepsThePreviousCatalogue) {
    Main("Main.catalogue", "TAG \"Existing\" \"main\"\n");
    const auto found = Load();
    fs::remove_all(tree.root / "Docking Station/Catalogue");
    EXPECT_EQ(Load(), found);
    // The second call checks that a failed load leaves nothing behind that would make the next one
    // publish something else.
    EXPECT_EQ(Load(), found);

    // Reloaded label files rebuild it from the sections it had.
    ++tree.labelGeneration;
    const auto relabelled = Load();
    EXPECT_NE(relabelled, found);
    EXPECT_EQ(relabelled->Sections(), found->Sections());

    // Another game without an installation starts from nothing.
    const auto otherGame = Load("Albia", "Creatures 3");
    EXPECT_NE(otherGame, relabelled);
    EXPECT_TRUE(otherGame->Sections().empty());
}

TEST(CatalogueCacheWithoutEngine, PublishesAnEmptyCatalogueForEachNewGameName) {
    InstallationTree tree;
    tree.runningEngine = "";
    CatalogueCache cache(tree.Services());
    const auto initial = cache.CurrentCatalogue();
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->CategoryName(3), "Category 3");

    // An empty game name is no change from the cache's starting state, so the initial object
    // stays.
    cache.LoadCatalogue(std::string("Albia"), "", "");
    EXPECT_EQ(cache.CurrentCatalogue(), initial);

    cache.LoadCatalogue(std::string("Albia"), "", "Docking Station");
    const auto docking = cache.CurrentCatalogue();
    // Both catalogues are empty; the new game name alone calls for a new object, as its chemical
    // labels may differ.
    EXPECT_NE(docking, initial);
    EXPECT_TRUE(docking->Sections().empty());
    cache.LoadCatalogue(std::string("Albia"), "", "Docking Station");
    EXPECT_EQ(cache.CurrentCatalogue(), docking);

    cache.LoadCatalogue(std::string("Albia"), "", "Creatures 3");
    EXPECT_NE(cache.CurrentCatalogue(), docking);
}

// The generation is already 1 when the cache is built. With empty names and no engine nothing else
// has changed, so the publishing here comes from the labels alone.
TEST(CatalogueCacheWithoutEngine, LabelsLoadedOnceMakeTheFirstCallPublish) {
    InstallationTree tree;
    tree.runningEngine = "";
    tree.labelGeneration = 1;
    CatalogueCache cache(tree.Services());
    const auto initial = cache.CurrentCatalogue();
    cache.LoadCatalogue(std::nullopt, "", "");
    EXPECT_NE(cache.CurrentCatalogue(), initial);
}

TEST(CatalogueCacheWithoutEngine, DefaultCacheFindsNothingButAnswers) {
    CatalogueCache cache;
    cache.LoadCatalogue(std::string("Albia"), "", "Docking Station");
    EXPECT_TRUE(cache.CurrentCatalogue()->Sections().empty());
}

// The reader of the current catalogue never waits for a load, and never sees a null or half-built one.
TEST_F(CatalogueCacheTest, CurrentCatalogueCanBeReadDuringLoads) {
    Main("Main.catalogue", "TAG \"Creature Drives\" \"pain\"\n");
    std::atomic<bool> done{false};
    // "Drive 0" is the answer before the first load and "Pain" the one after it. A failing ASSERT
    // only leaves this lambda, so the test still reaches join.
    std::thread reader([&] {
        while (!done) {
            const auto catalogue = cache.CurrentCatalogue();
            ASSERT_NE(catalogue, nullptr);
            const wxString name = catalogue->DriveName(0);
            ASSERT_TRUE(name == "Drive 0" || name == "Pain");
        }
    });
    for (int i = 0; i < 50; ++i) {
        // Without a new generation each load after the first would keep its object, and the reader
        // would hardly ever meet a swap.
        ++tree.labelGeneration;
        Load();
    }
    // Has to come before join, since the reader's loop ends only on this flag.
    done = true;
    reader.join();
}

} // namespace
