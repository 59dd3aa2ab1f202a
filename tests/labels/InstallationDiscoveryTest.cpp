/*
 * Checks how catalogue folders are found from an engine folder, its machine.cfg, the registry and
 * the user's documents, and how the catalogue files in a folder are listed. Most tests lay out a
 * game on disk in an InstallationTree, write its machine.cfg and call Find, which hands the tree's
 * services to FindCatalogueFolders so that the tree's own registry and documents are consulted.
 * The PlatformServices tests use the real sources instead and point the HOME, XDG and Wine
 * variables into the tree first. Folders must be created before the lookup, because it checks the
 * disk. The result is ordered, with the main game first and docked games by index.
 */
#include "InstallationTree.h"

#include "labels/Installation.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// Restores an environment variable when the test ends, so tests run in one process stay apart.
class ScopedEnv {
public:
    // Passing nullopt removes the variable for the test. The old value is copied into a string
    // before anything is set, because setenv may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Guards on the same variable can be nested: they are destroyed in reverse order, so each puts
    // back what it found and the first one restores the original state.
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // The pointer alone is kept, so the name must outlive the guard. The tests pass string
    // literals.
    const char* m_name;
    // Empty means the variable was not set at all, which is different from being set to an empty
    // string.
    std::optional<std::string> m_old;
};

class InstallationDiscovery : public testing::Test {
protected:
    // Ends in a backslash as the game's own settings do, which gives a path with mixed separators
    // that the lookup has to cope with.
    std::string Main() const { return tree.engine.string() + "\\"; }
    // An empty world name asks for no world catalogue.
    CatalogueFolders Find(const std::string& world = "") {
        return FindCatalogueFolders(tree.Services(), tree.engine.string(), world);
    }
    // A world "Albia" in the game's worlds folder, with a catalogue folder.
    fs::path GameWorld() { return tree.Folder("Docking Station/My Worlds/Albia/Catalogue"); }
    // Besides making the folders, this sets tree.documents, without which the lookup knows of no
    // documents folder. Worlds are kept there under "Creatures" and the game's name.
    fs::path UserWorld() {
        tree.documents = tree.Folder("Documents");
        return tree.Folder("Documents/Creatures/Docking Station/My Worlds/Albia/Catalogue");
    }

    InstallationTree tree;
};

TEST_F(InstallationDiscovery, MainFolderWithoutCatalogueKeyUsesItsCatalogueSubfolder) {
    tree.WriteMachineCfg({{"Main Directory", Main()}});
    const fs::path catalogue = tree.Folder("Docking Station/Catalogue");
    const CatalogueFolders folders = Find();
    // Without a "Catalogue Directory" key the subfolder "Catalogue" is assumed.
    EXPECT_EQ(folders.installation, std::vector<fs::path>{catalogue});
    EXPECT_FALSE(folders.world);
}

TEST_F(InstallationDiscovery, NoMainDirectoryGivesNoFolders) {
    tree.WriteMachineCfg({{"Catalogue Directory", "Catalogue\\"}, {"Game Name", "Docking Station"}});
    tree.Folder("Docking Station/Catalogue");
    // The catalogue folder exists and is configured, yet without "Main Directory" nothing is
    // returned; the engine folder does not stand in for it.
    EXPECT_TRUE(Find("Albia").installation.empty());
}

TEST_F(InstallationDiscovery, WithoutMachineCfgOnlyTheEngineCatalogueFolderIsTried) {
    tree.Folder("Docking Station/Catalogue");
    GameWorld();
    const CatalogueFolders folders = Find("Albia");
    // Without machine.cfg there is no setting that leads to a worlds folder, so the existing world
    // "Albia" is not found either.
    EXPECT_EQ(folders.installation, std::vector<fs::path>{tree.engine / "Catalogue"});
    EXPECT_FALSE(folders.world);

    // A folder where machine.cfg should be counts as none.
    tree.Folder("Docking Station/machine.cfg");
    EXPECT_EQ(Find("Albia").installation, std::vector<fs::path>{tree.engine / "Catalogue"});
}

TEST_F(InstallationDiscovery, NoEngineFolderKnownGivesNoFolders) {
    // The running engine's folder is a second source for the engine folder, so it has to be blank
    // as well as the argument.
    tree.runningEngine = "";
    EXPECT_TRUE(FindCatalogueFolders(tree.Services(), "", "Albia").installation.empty());
    // Nor without the machine.cfg reader the owner was to supply.
    EXPECT_TRUE(FindCatalogueFolders(InstallationServices{}, tree.engine.string(), "").installation.empty());
}

TEST_F(InstallationDiscovery, DockedGamesFollowInIndexOrderUpToTheFirstMissingFolder) {
    // Relative folders are taken from the engine folder, with or without a trailing backslash.
    // Auxiliary 3 names an existing folder but is never reached, because the folder of auxiliary 2
    // does not exist and ends the list. So Creatures 3 appears once, from auxiliary 1.
    tree.WriteMachineCfg({{"Main Directory", Main()},
                          {"Catalogue Directory", "Catalogue\\"},
                          {"Auxiliary 1 Catalogue Directory", "..\\Creatures 3\\Catalogue"},
                          {"Auxiliary 2 Catalogue Directory", "..\\Missing\\Catalogue\\"},
                          {"Auxiliary 3 Catalogue Directory", "..\\Creatures 3\\Catalogue\\"}});
    const fs::path main = tree.Folder("Docking Station/Catalogue");
    const fs::path c3 = tree.Folder("Creatures 3/Catalogue");
    EXPECT_EQ(Find().installation, (std::vector<fs::path>{main, c3}));
}

TEST_F(InstallationDiscovery, MissingMainCatalogueFolderGivesNoFolders) {
    tree.WriteMachineCfg(
        {{"Main Directory", Main()}, {"Auxiliary 1 Catalogue Directory", "..\\Creatures 3\\Catalogue"}});
    tree.Folder("Creatures 3/Catalogue");
    // The docked game's folder exists, but docked games are not listed without the main one.
    EXPECT_TRUE(Find().installation.empty());
}

TEST_F(InstallationDiscovery, RegistryOverridesADockedGamesFolderAndAnEmptyOneEndsTheList) {
    tree.WriteMachineCfg({{"Main Directory", Main()},
                          {"Win32 Auxiliary Game Name 1", "Creatures 3"},
                          {"Win32 Auxiliary Game Name 2", "Sea-Monkeys"},
                          {"Auxiliary 1 Catalogue Directory", "..\\Wrong\\"},
                          {"Auxiliary 2 Catalogue Directory", "..\\Sea-Monkeys\\Catalogue\\"}});
    const fs::path main = tree.Folder("Docking Station/Catalogue");
    const fs::path c3 = tree.Folder("C3 Elsewhere/Catalogue");
    // This folder exists, so auxiliary 1 would resolve to it if the registry did not take
    // precedence over machine.cfg.
    tree.Folder("Wrong");
    tree.Folder("Sea-Monkeys/Catalogue");
    const fs::path seaMonkeys = tree.root / "Sea-Monkeys" / "Catalogue";
    tree.registry["Creatures 3"] = (tree.root / "C3 Elsewhere" / "Catalogue").string();
    // Sea-Monkeys has no registry entry yet, so its folder still comes from machine.cfg.
    EXPECT_EQ(Find().installation, (std::vector<fs::path>{main, c3, seaMonkeys}));

    // An empty registry value counts as an answer: it does not fall back to machine.cfg, although
    // the folder named there exists.
    tree.registry["Sea-Monkeys"] = "";
    EXPECT_EQ(Find().installation, (std::vector<fs::path>{main, c3}));
    tree.registry.erase("Creatures 3");
    tree.registry["Creatures 3"] = "";
    // Now the list ends at auxiliary 1, leaving the main folder alone.
    EXPECT_EQ(Find().installation, (std::vector<fs::path>{main}));
}

// Paths are not cut at the old 260-byte limit.
TEST_F(InstallationDiscovery, LongRegistryValueIsUsedWhole) {
    tree.WriteMachineCfg({{"Main Directory", Main()}, {"Win32 Auxiliary Game Name 1", "Creatures 3"}});
    const fs::path main = tree.Folder("Docking Station/Catalogue");
    fs::path deep = "Creatures 3";
    // Twelve names of 30 characters with their separators add 12 * 31 = 372 characters, while each
    // name stays within what a file system accepts. The assertion below confirms that the path is
    // long enough to prove something.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(30, static_cast<char>('a' + i));
    const fs::path docked = tree.Folder(deep / "Catalogue");
    ASSERT_GT(docked.string().size(), 360u);
    tree.registry["Creatures 3"] = docked.string();
    EXPECT_EQ(Find().installation, (std::vector<fs::path>{main, docked}));
}

TEST_F(InstallationDiscovery, ConfiguredNamesMatchWithoutRegardToCase) {
    tree.WriteMachineCfg({{"Main Directory", Main()}, {"Catalogue Directory", "CATALOGUE\\"}});
    const fs::path catalogue = tree.Folder("Docking Station/Catalogue");
    // The result carries the spelling found on disk, not the one in the settings.
    EXPECT_EQ(Find().installation, std::vector<fs::path>{catalogue});
}

TEST_F(InstallationDiscovery, DrivePathsResolveThroughTheWinePrefix) {
    const fs::path prefix = tree.Folder("prefix");
    const fs::path install = tree.Folder("prefix/drive_c/Program Files/Creatures Docking Station");
    tree.Folder("prefix/dosdevices");
    // A Wine prefix maps drive letters through links in dosdevices. The target is relative to that
    // folder, so "../drive_c" leads back to the prefix's own drive_c.
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    ScopedEnv wine("WINEPREFIX", prefix.string());

    tree.engine = install;
    // Written in lower case on purpose: the drive letter and the case-insensitive match have to
    // work together.
    tree.WriteMachineCfg({{"Main Directory", "C:\\program files\\creatures docking station\\"}});
    const fs::path catalogue =
        tree.Folder("prefix/drive_c/Program Files/Creatures Docking Station/Catalogue");
    const CatalogueFolders found =
        FindCatalogueFolders(tree.Services(), "C:\\Program Files\\Creatures Docking Station", "");
    ASSERT_EQ(found.installation.size(), 1u);
    // The path found may run through the "c:" link and so differ in text from the expected one.
    // equivalent compares the folders themselves.
    EXPECT_TRUE(fs::equivalent(found.installation[0], catalogue));

    // Outside a prefix a drive path names nothing here; in particular not the current folder.
    ScopedEnv noWine("WINEPREFIX", (tree.root / "no prefix").string());
    EXPECT_TRUE(FindCatalogueFolders(tree.Services(), "C:\\Games\\DS", "").installation.empty());
}

TEST_F(InstallationDiscovery, WorldInTheGamesWorldsFolder) {
    tree.WriteMachineCfg({{"Main Directory", Main()}, {"Game Name", "Docking Station"}});
    tree.Folder("Docking Station/Catalogue");
    const fs::path world = GameWorld();
    EXPECT_EQ(Find("Albia").world, world);
    EXPECT_FALSE(Find("").world);
    // The worlds folder exists but has no "Elsewhere", so there is no world catalogue.
    EXPECT_FALSE(Find("Elsewhere").world);
    tree.documents = tree.Folder("Documents");
    // A documents folder that doesn't hold the world must not hide the one in the game's folder.
    EXPECT_EQ(Find("Albia").world, world);
}

TEST_F(InstallationDiscovery, WorldInTheUsersDocuments) {
    tree.WriteMachineCfg({{"Main Directory", Main()}, {"Game Name", "Docking Station"}});
    tree.Folder("Docking Station/Catalogue");
    const fs::path world = UserWorld();
    EXPECT_EQ(Find("Albia").world, world);
}

TEST_F(InstallationDiscovery, WorldInBothPlacesGetsNoWorldCatalogue) {
    tree.WriteMachineCfg({{"Main Directory", Main()}, {"Game Name", "Docking Station"}});
    tree.Folder("Docking Station/Catalogue");
    GameWorld();
    UserWorld();
    // With the same world name in both places it is not clear which one is meant, so neither is
    // chosen. The two tests above show that each would be found alone.
    EXPECT_FALSE(Find("Albia").world);
}

TEST_F(InstallationDiscovery, MainAuxiliaryPicksTheGameWhoseWorldsAreUsed) {
    const std::string c3Worlds = "..\\Creatures 3\\My Worlds\\";
    std::map<std::string, std::string> cfg = {
        {"Main Directory", Main()},
        {"Game Name", "Docking Station"},
        {"Auxiliary 1 Catalogue Directory", "..\\Creatures 3\\Catalogue\\"},
        {"Auxiliary 1 Worlds Directory", c3Worlds}};
    tree.Folder("Docking Station/Catalogue");
    tree.Folder("Creatures 3/Catalogue");
    // The main game has a worlds folder without "Albia", so choosing it by mistake would find no
    // world.
    tree.Folder("Docking Station/My Worlds");
    const fs::path world = tree.Folder("Creatures 3/My Worlds/Albia/Catalogue");

    // The index is read as a leading number: spaces and a plus sign before it are accepted, and
    // whatever follows the digits is ignored. All three values select auxiliary 1.
    for (const char* index : {"1", " +1 and more", "1x"}) {
        cfg["Main Auxiliary"] = index;
        tree.WriteMachineCfg(cfg);
        EXPECT_EQ(Find("Albia").world, world) << index;
    }
    // None of these may reach the worlds of Creatures 3: a negative index, one with no settings,
    // 0, a text without digits and a number too large for an integer.
    for (const char* index : {"-1", "2", "0", "x", "99999999999999999999999"}) {
        cfg["Main Auxiliary"] = index;
        tree.WriteMachineCfg(cfg);
        EXPECT_FALSE(Find("Albia").world) << index;
    }
}

TEST(InstallPath, JoinsToTheEngineFolderAndNormalises) {
    // This folder need not exist: the path is worked out from the text alone. Backslashes become
    // separators, "." and ".." are folded, and a trailing separator is dropped.
    const fs::path engine = "/nowhere/games/DS";
    EXPECT_EQ(ResolveInstallPath(engine, "Catalogue\\"), fs::path("/nowhere/games/DS/Catalogue"));
    EXPECT_EQ(ResolveInstallPath(engine, ".\\a\\..\\b\\"), fs::path("/nowhere/games/DS/b"));
    EXPECT_EQ(ResolveInstallPath(engine, "..\\C3\\Catalogue"), fs::path("/nowhere/games/C3/Catalogue"));
    // An absolute path replaces the engine folder instead of being joined to it.
    EXPECT_EQ(ResolveInstallPath(engine, "/else/where\\x\\"), fs::path("/else/where/x"));
    EXPECT_EQ(ResolveInstallPath(engine, ""), engine);
}

class CatalogueListing : public testing::Test {
protected:
    InstallationTree tree;
};

TEST_F(CatalogueListing, KeepsCatalogueFilesWithSizesAndTimes) {
    const fs::path folder = tree.Folder("Catalogue");
    // The content is 8 bytes long, which is the size expected below.
    tree.WriteFile("Catalogue/Brain.catalogue", "TAG \"A\"\n");
    tree.WriteFile("Catalogue/UPPER.CATALOGUE", "");
    // A name that is nothing but the suffix counts. std::filesystem sees no extension in such a
    // name, so a test on path::extension() alone would miss it.
    tree.WriteFile("Catalogue/.catalogue", "");
    tree.WriteFile("Catalogue/Brain.catalogue.bak", "");
    tree.WriteFile("Catalogue/readme.txt", "");
    // A folder does not count, whatever its name, and neither does a link to a folder or a link
    // whose target does not exist.
    tree.Folder("Catalogue/Folder.catalogue");
    fs::create_symlink("Brain.catalogue", folder / "Linked.catalogue");
    fs::create_symlink("missing", folder / "Dangling.catalogue");
    fs::create_directory_symlink("Folder.catalogue", folder / "LinkedFolder.catalogue");

    std::vector<CatalogueFile> files;
    ASSERT_TRUE(ListCatalogueFiles(folder, files));
    // Directory order is unspecified, so the files are looked up by name.
    std::map<std::string, CatalogueFile> byName;
    for (const CatalogueFile& file : files)
        byName[file.name] = file;
    // Checked before the lookups below, because operator[] on a map adds an empty entry for a name
    // it doesn't hold.
    ASSERT_EQ(byName.size(), 4u);
    EXPECT_TRUE(byName.count(".catalogue"));
    EXPECT_TRUE(byName.count("UPPER.CATALOGUE"));
    EXPECT_EQ(byName["Brain.catalogue"].size, 8u);
    EXPECT_EQ(byName["Brain.catalogue"].path, folder / "Brain.catalogue");
    // Size and time are those of the link's target. The link itself would report 15, the length of
    // "Brain.catalogue".
    EXPECT_EQ(byName["Linked.catalogue"].size, 8u);
    EXPECT_EQ(byName["Linked.catalogue"].writeTime, byName["Brain.catalogue"].writeTime);
}

TEST_F(CatalogueListing, EmptyFolderListsAndMissingOneDoesNot) {
    std::vector<CatalogueFile> files;
    // The return value tells whether the folder could be listed, not whether it held anything. A
    // missing folder, a plain file and an empty path all give false.
    EXPECT_TRUE(ListCatalogueFiles(tree.Folder("Empty"), files));
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(ListCatalogueFiles(tree.root / "Missing", files));
    EXPECT_FALSE(ListCatalogueFiles(tree.WriteFile("file.catalogue", ""), files));
    EXPECT_FALSE(ListCatalogueFiles(fs::path(), files));
}

TEST(PlatformServices, DocumentsFolderComesFromXdg) {
    InstallationTree tree;
    ScopedEnv home("HOME", tree.root.string());
    ScopedEnv config("XDG_CONFIG_HOME", (tree.root / "config").string());
    ScopedEnv direct("XDG_DOCUMENTS_DIR", std::nullopt);
    // No user-dirs.dirs exists yet, so the default below HOME is used.
    EXPECT_EQ(XdgDocumentsFolder(), tree.root.string() + "/Documents");
    tree.WriteFile("config/user-dirs.dirs",
                   "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // The file's "$HOME" is expanded and its quotes are removed.
    EXPECT_EQ(XdgDocumentsFolder(), tree.root.string() + "/Dokumente");
    // The environment variable takes precedence over the file written above.
    ScopedEnv set("XDG_DOCUMENTS_DIR", "/srv/docs");
    EXPECT_EQ(XdgDocumentsFolder(), "/srv/docs");
    ScopedEnv noHome("HOME", std::nullopt);
    ScopedEnv unset("XDG_DOCUMENTS_DIR", std::nullopt);
    // With HOME gone, neither the default nor the file's "$HOME" entry can be resolved.
    EXPECT_EQ(XdgDocumentsFolder(), std::nullopt);
}

TEST(PlatformServices, DockedGameFolderComesFromTheRegistryStoreWhateverItsType) {
    InstallationTree tree;
    ScopedEnv config("XDG_CONFIG_HOME", (tree.root / "config").string());
    // Points to a prefix that doesn't exist, so Wine's registry can't answer in place of the
    // store.
    ScopedEnv wine("WINEPREFIX", (tree.root / "no prefix").string());
    // The default path has to be asked for after XDG_CONFIG_HOME is set, so that the store lands
    // in the tree and not in the user's own settings.
    Platform::RegistryStore store(Platform::RegistryStore::DefaultPath());
    const std::string key = "HKEY_CURRENT_USER\\Software\\Gameware Development\\";
    const std::string longPath = "C:\\" + std::string(300, 'x') + "\\Catalogue\\";
    ASSERT_TRUE(store.SetValue(key + "Creatures 3", "Catalogue Directory",
                               Platform::RegistryValue::String(longPath)));
    // A binary value is read as text up to its first zero byte, so these four bytes give "ab".
    ASSERT_TRUE(store.SetValue(key + "Sea-Monkeys", "Catalogue Directory",
                               Platform::RegistryValue::Binary({'a', 'b', 0, 'c'})));
    ASSERT_TRUE(store.SetValue(key + "Empty", "Catalogue Directory", Platform::RegistryValue::String("")));
    ASSERT_TRUE(store.CreateKey(key + "No Value"));
    std::string error;
    // The lookup opens the store by itself, so the values must be on disk before it is asked.
    ASSERT_TRUE(store.Save(error)) << error;

    EXPECT_EQ(RegistryDockedCatalogueDirectory("Creatures 3"), longPath);
    // Registry key names match without regard to case.
    EXPECT_EQ(RegistryDockedCatalogueDirectory("creatures 3"), longPath);
    EXPECT_EQ(RegistryDockedCatalogueDirectory("Sea-Monkeys"), "ab");
    // An empty value is returned as an empty string and not as nullopt. FindCatalogueFolders
    // relies on the difference: empty ends the list, absent falls back to machine.cfg.
    EXPECT_EQ(RegistryDockedCatalogueDirectory("Empty"), "");
    EXPECT_EQ(RegistryDockedCatalogueDirectory("No Value"), std::nullopt);
    EXPECT_EQ(RegistryDockedCatalogueDirectory("Absent"), std::nullopt);
}

// A game under Wine keeps its keys in the prefix's user.reg, which Wine writes in a text format of its
// own: a docked game's catalogue folder is read from there, its Windows path resolves inside the
// prefix, and the registry store is only asked for what Wine's registry does not hold.
TEST(PlatformServices, ADockedGameUnderWineIsFoundThroughThePrefixsRegistry) {
    InstallationTree tree;
    const fs::path prefix = tree.Folder("prefix");
    tree.Folder("prefix/dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    fs::copy_file(fs::path(QUORLIN_SOURCE_DIR) / "tests/fixtures/wine/docked_games_user.reg",
                  prefix / "user.reg");
    ScopedEnv wine("WINEPREFIX", prefix.string());
    ScopedEnv config("XDG_CONFIG_HOME", (tree.root / "config").string());
    Platform::RegistryStore store(Platform::RegistryStore::DefaultPath());
    const std::string key = "HKEY_CURRENT_USER\\Software\\Gameware Development\\";
    // Differs from the folder in user.reg, so the answer shows which source it came from.
    ASSERT_TRUE(store.SetValue(key + "Creatures 3", "Catalogue Directory",
                               Platform::RegistryValue::String("C:\\Elsewhere\\")));
    ASSERT_TRUE(store.SetValue(key + "Sea-Monkeys", "Catalogue Directory",
                               Platform::RegistryValue::String("C:\\Sea\\")));
    std::string error;
    ASSERT_TRUE(store.Save(error)) << error;
    EXPECT_EQ(RegistryDockedCatalogueDirectory("Creatures 3"), "C:\\Program Files\\Creatures 3\\Catalogue\\");
    // Wine's registry has no such entry, so the store is asked next.
    EXPECT_EQ(RegistryDockedCatalogueDirectory("Sea-Monkeys"), "C:\\Sea\\");
    EXPECT_EQ(RegistryDockedCatalogueDirectory("Docking Station"), std::nullopt);

    tree.engine = tree.Folder("prefix/drive_c/Program Files/Docking Station");
    // No "Auxiliary 1 Catalogue Directory" is given, so the docked folder can come from the
    // registry alone.
    tree.WriteMachineCfg({{"Main Directory", "C:\\Program Files\\Docking Station\\"},
                          {"Win32 Auxiliary Game Name 1", "Creatures 3"}});
    const fs::path main = tree.Folder("prefix/drive_c/Program Files/Docking Station/Catalogue");
    const fs::path docked = tree.Folder("prefix/drive_c/Program Files/Creatures 3/Catalogue");
    InstallationServices services = tree.Services();
    services.dockedCatalogueDirectory = nullptr; // the platform's: Wine's registry, then the store
    // WithPlatformDefaults fills in the service set to null above; the others remain those of the
    // tree.
    const CatalogueFolders found =
        FindCatalogueFolders(WithPlatformDefaults(services), tree.engine.string(), "");
    ASSERT_EQ(found.installation.size(), 2u);
    EXPECT_TRUE(fs::equivalent(found.installation[0], main));
    EXPECT_TRUE(fs::equivalent(found.installation[1], docked));

    // A user.reg that is not one holds no keys: the store answers.
    std::ofstream(prefix / "user.reg", std::ios::binary | std::ios::trunc)
        << "WINE REGISTRY Version 2\n[Software\\\\Gameware Development\\\\Creatures 3\n";
    // The key's line above lacks its closing bracket. The temporary stream is destroyed at the end
    // of its statement, so the new content is on disk before this lookup reads it.
    EXPECT_EQ(RegistryDockedCatalogueDirectory("Creatures 3"), "C:\\Elsewhere\\");
}

} // namespace
