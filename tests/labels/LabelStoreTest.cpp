// Finding the label folder, the user folder that hides shipped files, loading, reloading, and lookups
// that stay whole while another thread reloads.

#include "labels/LabelStore.h"
#include "LabelTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The store most tests here use: four files it may read, the subfolder name "c2", and
// chemicals.txt as the marker by which the search recognises a label folder. extra adds candidate
// folders that are tried after the built-in ones.
LabelStore MakeStore(std::vector<std::string> extra = {}) {
    return LabelStore({"chemicals.txt", "drives.txt", "neuron_names.txt", "ClassifierNames.txt"}, "c2",
                      "chemicals.txt", std::move(extra));
}

// Resolves "." and ".." in the text alone, without touching the disk, so "app/bin/../Resources/c2"
// becomes "app/Resources/c2". Symbolic links are not followed, which keeps the expected path the
// one that was searched.
std::string Normal(const fs::path& path) {
    return path.lexically_normal().string();
}

// Lookups must work before any load. The plain ones report that there is no entry, while the "Or"
// forms build a name from the index. Generation 0 means that no load has happened, and the list of
// files is known from construction.
TEST(LabelStore, ConstructionReadsNothing) {
    LabelStore store = MakeStore();
    EXPECT_EQ(store.LoadGeneration(), 0u);
    EXPECT_EQ(store.LoadedFileCount(), 0);
    EXPECT_EQ(store.UserFolder(), "");
    EXPECT_EQ(store.ResourceFolder(), "");
    EXPECT_EQ(store.FileLabel("chemicals.txt", 1), std::nullopt);
    EXPECT_EQ(store.FileLabelOr("chemicals.txt", 8, "Chemical"), "Chemical 8");
    EXPECT_EQ(store.NeuronLabelOr(2, 6), "Neuron 6");
    EXPECT_EQ(store.ClassifierName(2, 14, 3), "");
    EXPECT_EQ(store.Files().size(), 4u);
}

// Each candidate folder, relative to the program's folder, in the order the search tries them.
TEST(FindDataFolder, TriesEachCandidateInOrder) {
    const std::vector<std::string> candidates = {
        "../Resources/c2",     "c2",        "data/c2",   "../data/c2", "../resources/c2",
        "../share/Quorlin/c2", "extra-one", "extra-two",
    };
    for (size_t first = 0; first < candidates.size(); ++first) {
        LabelTest::TempFolder root;
        // Fills the candidate under test and every later one, and leaves the earlier ones out. For
        // first = 2 the folders from "data/c2" on exist, so the search has to pass over two
        // missing ones and stop at the third, although five more would also match.
        for (size_t i = first; i < candidates.size(); ++i)
            root.Write("app/bin/" + candidates[i] + "/chemicals.txt", "1|From " + candidates[i] + "\n");
        LabelStore store = MakeStore({"extra-one", "extra-two"});
        // Only the folder part of the program's path matters; no file named quorlin is written.
        EXPECT_TRUE(FindDataFolder(store, (root.Path() / "app/bin/quorlin").string(), ""));
        EXPECT_EQ(store.FileLabel("chemicals.txt", 1), "From " + candidates[first]);
        EXPECT_EQ(store.ResourceFolder(), Normal(root.Path() / "app/bin" / candidates[first]));
        // Looking through candidates does not count as loading: however many were passed over,
        // there was one load.
        EXPECT_EQ(store.LoadGeneration(), 1u);
    }
}

TEST(FindDataFolder, MarkerMustBeARegularFile) {
    LabelTest::TempFolder root;
    // "c2" comes before "data/c2" in the search. It holds a folder with the marker's name and a
    // readable drives.txt, and neither may make it the label folder.
    fs::create_directories(root.Path() / "bin/c2/chemicals.txt"); // a folder of that name
    root.Write("bin/c2/drives.txt", "1|Pain\n");                  // no marker: not the label folder
    root.Write("real/chemicals.txt", "1|Linked\n");
    fs::create_directories(root.Path() / "bin/data/c2");
    fs::create_symlink(root.Path() / "real/chemicals.txt", root.Path() / "bin/data/c2/chemicals.txt");
    LabelStore store = MakeStore();
    EXPECT_TRUE(FindDataFolder(store, (root.Path() / "bin/quorlin").string(), ""));
    EXPECT_EQ(store.ResourceFolder(), Normal(root.Path() / "bin/data/c2"));
    EXPECT_EQ(store.FileLabel("chemicals.txt", 1), "Linked"); // the link is followed
    // Nothing from the folder that was passed over may end up in the store.
    EXPECT_EQ(store.FileLabel("drives.txt", 1), std::nullopt);
}

TEST(FindDataFolder, NothingFound) {
    LabelTest::TempFolder root;
    LabelStore store = MakeStore();
    EXPECT_FALSE(FindDataFolder(store, (root.Path() / "bin/quorlin").string(), ""));
    EXPECT_EQ(store.LoadedFileCount(), 0);
    EXPECT_EQ(store.UserFileCount(), 0);
    // A search without a result still counts as a load, so code that watches the generation can
    // tell that the search has run.
    EXPECT_EQ(store.LoadGeneration(), 1u);
    EXPECT_EQ(store.ResourceFolder(), "");
    EXPECT_EQ(store.UserFolder(), "");
}

TEST(FindDataFolder, UserFilesAloneWhenNoFolderIsFound) {
    LabelTest::TempFolder root;
    root.Write("user/data/c2/drives.txt", "0|Pain\n");
    LabelStore store = MakeStore();
    // The user folder is given with a trailing "/."; the store adds "c2" and reports the path in
    // its normal form. The result is true because a label was loaded, even though there is no
    // shipped folder.
    EXPECT_TRUE(FindDataFolder(store, (root.Path() / "bin/quorlin").string(),
                               (root.Path() / "user/data/.").string()));
    EXPECT_EQ(store.UserFolder(), Normal(root.Path() / "user/data/c2"));
    EXPECT_EQ(store.FileLabel("drives.txt", 0), "Pain");
    EXPECT_EQ(store.LoadedFileCount(), 1);
    EXPECT_EQ(store.UserFileCount(), 1);
}

TEST(FindDataFolder, FindsTheShippedFilesOfTheBuild) {
    // The build copies data/ beside the executables.
    LabelStore store({"chemicals.txt", "drives.txt"}, "c1", "chemicals.txt", {});
    // Needs a finished build, since it reads real files from the build's output folder. With "c1"
    // as the subfolder the match is the "data/c1" candidate.
    EXPECT_TRUE(FindDataFolder(store, std::string(QUORLIN_BIN_DIR) + "/quorlin", ""));
    EXPECT_EQ(store.ResourceFolder(), Normal(fs::path(QUORLIN_BIN_DIR) / "data/c1"));
    EXPECT_EQ(store.LoadedFileCount(), 2);
    // These texts come from the shipped files, so a change to those entries has to be made here
    // too.
    EXPECT_EQ(store.FileLabel("chemicals.txt", 3), "Hunger");
    EXPECT_EQ(store.FileLabel("drives.txt", 8), "Crowded");
}

TEST(LoadLabelFiles, UserFileHidesTheShippedFileWhole) {
    LabelTest::TempFolder root;
    root.Write("shipped/chemicals.txt", "1|Shipped one\n2|Shipped two\n");
    root.Write("shipped/drives.txt", "0|Pain\n");
    root.Write("user/c2/chemicals.txt", "2|User two\n");
    LabelStore store = MakeStore();
    // The two paths are given differently: the user folder is the parent, to which the store adds
    // "c2", while LoadLabelFiles takes the folder that holds the files itself.
    store.SetUserFolder((root.Path() / "user").string());
    EXPECT_TRUE(LoadLabelFiles(store, (root.Path() / "shipped").string()));
    EXPECT_EQ(store.FileLabel("chemicals.txt", 1), std::nullopt); // never merged
    EXPECT_EQ(store.FileLabel("chemicals.txt", 2), "User two");
    EXPECT_EQ(store.FileLabel("drives.txt", 0), "Pain");
    // Each listed file counts once, wherever it came from: chemicals.txt from the user folder and
    // drives.txt from the shipped one make 2, of which 1 is the user's.
    EXPECT_EQ(store.LoadedFileCount(), 2);
    EXPECT_EQ(store.UserFileCount(), 1);
}

// What hides the shipped file is that the user's file exists, not that it has entries. As it
// stores nothing, it counts neither as loaded nor as a user file, and the load returns false.
TEST(LoadLabelFiles, UserFileOfCommentsStillHides) {
    LabelTest::TempFolder root;
    root.Write("shipped/chemicals.txt", "1|Shipped\n");
    root.Write("user/c2/chemicals.txt", "# nothing here yet\n");
    LabelStore store = MakeStore();
    store.SetUserFolder((root.Path() / "user").string());
    EXPECT_FALSE(LoadLabelFiles(store, (root.Path() / "shipped").string()));
    EXPECT_EQ(store.FileLabel("chemicals.txt", 1), std::nullopt);
    EXPECT_EQ(store.LoadedFileCount(), 0);
    EXPECT_EQ(store.UserFileCount(), 0);
}

TEST(LoadLabelFiles, ReloadSeesChangesInBothFolders) {
    LabelTest::TempFolder root;
    root.Write("shipped/chemicals.txt", "1|Shipped\n");
    LabelStore store = MakeStore();
    // The user folder does not exist yet at this point; the first load must simply do without it.
    store.SetUserFolder((root.Path() / "user").string());
    ASSERT_TRUE(LoadLabelFiles(store, (root.Path() / "shipped").string()));
    EXPECT_EQ(store.LoadGeneration(), 1u);

    const fs::path userFile = root.Write("user/c2/chemicals.txt", "1|Mine\n");
    root.Write("user/c2/drives.txt", "3|Hot\n");
    // Reload takes no paths: the store goes back to the two folders it was given, and finds user
    // files that were not there the first time.
    EXPECT_TRUE(store.Reload());
    EXPECT_EQ(store.FileLabel("chemicals.txt", 1), "Mine");
    EXPECT_EQ(store.FileLabel("drives.txt", 3), "Hot");
    EXPECT_EQ(store.UserFileCount(), 2);
    EXPECT_EQ(store.LoadGeneration(), 2u);

    // With the user's file gone, the shipped one shows again, read afresh with its new content.
    // The user's drives.txt stays, so the count of user files drops from 2 to 1.
    fs::remove(userFile);
    root.Write("shipped/chemicals.txt", "2|Changed\n");
    EXPECT_TRUE(store.Reload());
    EXPECT_EQ(store.FileLabel("chemicals.txt", 1), std::nullopt); // a removed line is gone
    EXPECT_EQ(store.FileLabel("chemicals.txt", 2), "Changed");
    EXPECT_EQ(store.UserFileCount(), 1);
    EXPECT_EQ(store.LoadGeneration(), 3u);
    EXPECT_EQ(store.ResourceFolder(), (root.Path() / "shipped").string());

    // The generation grows even when nothing changed.
    store.Reload();
    EXPECT_EQ(store.LoadGeneration(), 4u);
}

TEST(LoadLabelFiles, SkipsWhatIsNoRegularFile) {
    LabelTest::TempFolder root;
    fs::create_directories(root.Path() / "shipped/chemicals.txt");
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // here does. A store that opened the file without first checking its kind would hang the test
    // rather than fail it.
    ASSERT_EQ(mkfifo((root.Path() / "shipped/drives.txt").c_str(), 0600), 0);
    root.Write("shipped/neuron_names.txt", "[Lobe 1]\n0=Pain\n");
    LabelStore store = MakeStore();
    EXPECT_TRUE(LoadLabelFiles(store, (root.Path() / "shipped").string()));
    EXPECT_EQ(store.LoadedFileCount(), 1);
    EXPECT_EQ(store.NeuronLabel(1, 0), "Pain");
}

TEST(LoadLabelFiles, OnlyTheListedFilesAreRead) {
    LabelTest::TempFolder root;
    root.Write("shipped/lobes.txt", "1|Not in this store's list\n");
    LabelStore store = MakeStore();
    EXPECT_FALSE(LoadLabelFiles(store, (root.Path() / "shipped").string()));
    EXPECT_EQ(store.FileLabel("lobes.txt", 1), std::nullopt);
}

TEST(LabelStore, LookupsCopyTheirAnswers) {
    LabelTest::TempFolder root;
    root.Write("s/chemicals.txt", "7|Glucose|Sugar\n");
    root.Write("s/neuron_names.txt", "[Lobe 2]\n5=Bar\n");
    // An exact entry, one with the last field open and one with the last two open. Lookups take
    // the most specific match: (2 14 3) is Carrot, (2 14 9) falls back to Fruit, (2 15 1) to Food,
    // and (3 1 1) matches none.
    root.Write("s/ClassifierNames.txt", "2|14|3|Carrot\n2|14||Fruit\n2|||Food\n");
    LabelStore store = MakeStore();
    ASSERT_TRUE(LoadLabelFiles(store, (root.Path() / "s").string()));
    EXPECT_EQ(store.FileLabel("chemicals.txt", 7), "Glucose");
    EXPECT_EQ(store.FileLabel("Chemicals.txt", 7), std::nullopt); // file names are compared bytewise
    EXPECT_EQ(store.FileLabelOr("chemicals.txt", 8, "Chemical"), "Chemical 8");
    EXPECT_EQ(store.FileDescription("chemicals.txt", 7), "Sugar");
    EXPECT_EQ(store.NeuronLabel(2, 5), "Bar");
    EXPECT_EQ(store.NeuronLabelOr(2, 6), "Neuron 6");
    EXPECT_EQ(store.ClassifierName(2, 14, 3), "Carrot");
    EXPECT_EQ(store.ClassifierName(2, 14, 9), "Fruit");
    EXPECT_EQ(store.ClassifierName(2, 15, 1), "Food");
    EXPECT_EQ(store.ClassifierName(3, 1, 1), "");
    const LabelMaps copy = store.Copy();
    EXPECT_EQ(copy.labels.at("chemicals.txt").at(7), "Glucose");
    EXPECT_EQ(copy.classifierNames.size(), 3u);
}

// Two folders whose every entry names its version; a reader must never see entries of both versions
// in one copy, nor find an entry missing while the other thread loads.
TEST(LabelStore, LookupsDuringReloadSeeOneWholeLoad) {
    LabelTest::TempFolder root;
    for (const char* version : {"A", "B"}) {
        // One text for each listed file, so that a load has all three formats to replace. Only the
        // neuron text starts with something, the header its entries need.
        std::string chemicals, drives, neurons = "[Lobe 1]\n", classifiers;
        for (int i = 0; i < 200; ++i) {
            const std::string n = std::to_string(i);
            chemicals += n + "|" + version + "|" + version + "\n";
            drives += n + "|" + version + "\n";
            neurons += n + "=" + version + "\n";
            // Two fields follow i, which gives 200 different keys; the readers check that number.
            classifiers += "2|" + std::to_string(i % 200) + "|" + n + "|" + version + "\n";
        }
        root.Write(std::string(version) + "/chemicals.txt", chemicals);
        root.Write(std::string(version) + "/drives.txt", drives);
        root.Write(std::string(version) + "/neuron_names.txt", neurons);
        root.Write(std::string(version) + "/ClassifierNames.txt", classifiers);
    }
    LabelStore store = MakeStore();
    // Version A has to be in place before the readers start, because they use at() on the copy. An
    // entry missing there would throw inside a thread and end the whole program.
    ASSERT_TRUE(LoadLabelFiles(store, (root.Path() / "A").string()));

    std::atomic<bool> done{false};
    // The readers only count what goes wrong, and the counts are checked after they have been
    // joined. They are atomic because three threads add to them.
    std::atomic<int> mixed{0};
    std::atomic<int> missing{0};
    std::atomic<int> backwards{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        // r is captured by value, since the loop changes it while the threads run. Everything else
        // is shared by reference and outlives the threads, which are joined before the test ends.
        readers.emplace_back([&, r] {
            std::uint64_t lastGeneration = 0;
            while (!done.load()) {
                const LabelMaps copy = store.Copy();
                // The first entry names the version, and every other text in the same copy must
                // agree with it. A copy taken halfway through a load would show both "A" and "B".
                const std::string version = copy.labels.at("chemicals.txt").at(0);
                for (const auto& [file, entries] : copy.labels)
                    for (const auto& [index, text] : entries)
                        mixed += text != version;
                for (const auto& [index, text] : copy.descriptions.at("chemicals.txt"))
                    mixed += text != version;
                for (const auto& [index, text] : copy.neuronNames.at(1))
                    mixed += text != version;
                for (const auto& [key, text] : copy.classifierNames)
                    mixed += text != version;
                // Comparing texts cannot notice entries that are absent, so the sizes are checked
                // too.
                mixed += copy.labels.at("drives.txt").size() != 200 || copy.classifierNames.size() != 200;
                // These lookups go to the live store instead of the copy. The indexes exist in
                // both versions, so an empty answer could only come from a moment when the old
                // entries were gone and the new ones not yet there.
                missing += !store.FileLabel("drives.txt", 199 - r) || !store.NeuronLabel(1, r);
                const std::uint64_t generation = store.LoadGeneration();
                // Each reader compares with the generation it saw last; seeing the same one again
                // is fine, a smaller one is not.
                backwards += generation < lastGeneration;
                lastGeneration = generation;
            }
        });
    }
    // Load 0 takes B, as A is already loaded, so every one of the 60 loads changes the version.
    for (int load = 0; load < 60; ++load)
        LoadLabelFiles(store, (root.Path() / (load % 2 ? "A" : "B")).string());
    // Has to come before the joins, or the readers would go on looping and join would not return.
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(missing.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    // The first load of A and the 60 in the loop.
    EXPECT_EQ(store.LoadGeneration(), 61u);
}

// A user's label file with a line of a hundred megabytes: the line is refused and named by its file and
// number, the file's other lines are read, and what is stored is no longer than a cell can show.
TEST(LoadLabelFiles, AHugeLineIsRefusedWithItsFileAndLine) {
    LabelTest::TempFolder root;
    root.Write("shipped/c2/chemicals.txt", "1|Shipped\n");
    // 100 shifted left by 20 bits is 104,857,600 bytes.
    const std::string huge(100u << 20, 'h');
    root.Write("user/c2/chemicals.txt", "1|Glucose\n2|" + huge + "\n3|Ok\n");
    // The "1|" in front takes this line over the limit as well, so drives.txt has no entry to
    // offer and a second message is due.
    root.Write("user/c2/drives.txt", "1|" + std::string(kMaxLabelLineBytes, 'd') + "\n");
    LabelStore store = MakeStore();
    store.SetUserFolder((root.Path() / "user").string());
    EXPECT_TRUE(LoadLabelFiles(store, (root.Path() / "shipped/c2").string()));
    EXPECT_EQ(store.FileLabel("chemicals.txt", 1), "Glucose");
    EXPECT_EQ(store.FileLabel("chemicals.txt", 2), std::nullopt);
    EXPECT_EQ(store.FileLabel("chemicals.txt", 3), "Ok");
    const std::vector<std::string> problems = store.LoadProblems();
    // The lines below index into the list, so a wrong size has to stop the test here.
    ASSERT_EQ(problems.size(), 2u);
    // Messages follow the store's list of files, chemicals.txt before drives.txt, and name the
    // user's file that was read, not the shipped one it hides.
    EXPECT_EQ(problems[0], Normal(root.Path() / "user/c2/chemicals.txt") +
                               ", line 2: the line is longer than 4096 bytes and was not read");
    EXPECT_EQ(problems[1], Normal(root.Path() / "user/c2/drives.txt") +
                               ", line 1: the line is longer than 4096 bytes and was not read");

    // Fixed, the next load reports nothing.
    root.Write("user/c2/chemicals.txt", "1|Glucose\n");
    fs::remove(root.Path() / "user/c2/drives.txt");
    // The list of problems belongs to the latest load; the two earlier messages must not linger.
    EXPECT_TRUE(store.Reload());
    EXPECT_TRUE(store.LoadProblems().empty());
}

// Many long lines make a few messages and a count, not one message each.
TEST(LoadLabelFiles, ManyRefusedLinesAreCounted) {
    LabelTest::TempFolder root;
    std::string bytes;
    // Every one of the 1000 lines is over the limit, so the file stores nothing; the load's result
    // is not looked at below.
    for (int i = 0; i < 1000; ++i)
        bytes += "1|" + std::string(kMaxLabelLineBytes, 'x') + "\n";
    root.Write("c2/chemicals.txt", bytes);
    LabelStore store = MakeStore();
    LoadLabelFiles(store, (root.Path() / "c2").string());
    const std::vector<std::string> problems = store.LoadProblems();
    ASSERT_EQ(problems.size(), 6u);
    EXPECT_NE(problems[4].find(", line 5: "), std::string::npos) << problems[4];
    EXPECT_EQ(problems[5], "and 995 more lines that were not read");
}

} // namespace
