// The game label stores and the lookups built on them, with and without label files.

#include "labels/GameLabels.h"
#include "LabelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Loads the three game stores from fresh folders for one test and empties them afterwards, so tests
// never see each other's labels.
class GameLabels : public testing::Test {
protected:
    // Loading from an empty folder name drops a store's labels. The user folder is not reset here,
    // so a test that sets one has to clear it itself.
    void TearDown() override {
        for (LabelStore* store : {&C1Labels(), &C2Labels(), &C3Labels()})
            LoadLabelFiles(*store, "");
    }
    // Writes the files into a folder named after the store's tag, such as "c1", so several stores
    // can be loaded in one test without mixing. The user folder is cleared before loading, because
    // files there would override the ones written here. The load's result is not checked: a
    // failure shows as numbered fallbacks in the expectations that follow.
    void Load(LabelStore& store, const std::vector<std::pair<std::string, std::string>>& files) {
        const std::string folder = store.Tag();
        for (const auto& [name, bytes] : files)
            m_root.Write(folder + "/" + name, bytes);
        store.SetUserFolder("");
        LoadLabelFiles(store, (m_root.Path() / folder).string());
    }
    // Lets a test begin from empty stores whatever ran before it in the process.
    void Empty() { TearDown(); }

    LabelTest::TempFolder m_root;
};

TEST_F(GameLabels, StoresHaveTheirFileLists) {
    // The counts pin the file lists, so adding or dropping a label file means changing them here
    // as well.
    EXPECT_EQ(C1Labels().Files().size(), 9u);
    EXPECT_EQ(C2Labels().Files().size(), 14u);
    EXPECT_EQ(C3Labels().Files().size(), 4u);
    EXPECT_EQ(C1Labels().Tag(), "c1");
    EXPECT_EQ(C2Labels().ExtraFolders(), (std::vector<std::string>{"data", "../data"}));
    EXPECT_EQ(C3Labels().MarkerFile(), "room_types.txt");
    EXPECT_EQ(C2Labels().Files().front(), "ClassifierNames.txt");
}

TEST_F(GameLabels, AccessorsBuildOneStoreAcrossThreads) {
    // Sized before any thread starts, so the vector never reallocates and each thread writes its
    // own element without a lock. The index is captured by value because the loop goes on changing
    // it.
    std::vector<LabelStore*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &C2Labels(); });
    // Joining makes the writes visible to the loop below. Destroying a thread that is still
    // joinable would end the process.
    for (std::thread& t : threads)
        t.join();
    for (LabelStore* store : seen)
        EXPECT_EQ(store, &C2Labels());
}

TEST_F(GameLabels, FallbacksWithoutLabelFiles) {
    Empty();
    EXPECT_EQ(C2Label("chemicals.txt", 5, "Chemical"), "Chemical 5");
    EXPECT_EQ(C1AgeLabel(2), "Age 2");
    EXPECT_EQ(C1ChemicalLabel(3), "Chemical 3");
    EXPECT_EQ(C1DriveLabel(3), "Drive 3");
    EXPECT_EQ(C1LobeLabel(3), "Lobe 3");
    EXPECT_EQ(C1CategoryLabel(3), "Category 3");
    EXPECT_EQ(C1StimulusLabel(3), "Stimulus 3");
    EXPECT_EQ(C1ScriptEventLabel(3), "Event 3");
    // Descriptions and room types have no numbered fallback. They return nullopt, so a caller can
    // tell that there is no text, while the label functions above give a name for any number.
    EXPECT_EQ(C1ChemicalDescription(3), std::nullopt);
    EXPECT_EQ(ActionNeuronLabel(GameKind::Creatures1, 3), "Neuron 3");
    EXPECT_EQ(ActionNeuronLabel(GameKind::Creatures2, 3), "Neuron 3");
    EXPECT_EQ(RoomTypeLabel(2), std::nullopt);
    EXPECT_EQ(LobeLabel(GameKind::Creatures2, 4), "Lobe 4");
    EXPECT_EQ(CategoryLabel(GameKind::Creatures1, 4), "Category 4");
    EXPECT_EQ(ExpressionLabel(GameKind::Creatures2, 1), "Expression 1");
    EXPECT_EQ(DirectionLabel(GameKind::Creatures2, 1), "Direction 1");
    // With no name the text is the bracketed numbers alone, without a leading space.
    EXPECT_EQ(C2ClassifierText(2, 14, 3), "(2 14 3)");
    EXPECT_TRUE(ChemicalLabelsForGame("Docking Station").empty());
}

TEST_F(GameLabels, BuiltInExpressionsAndDirectionsOfCreatures1) {
    Load(C1Labels(), {{"chemicals.txt", "1|x\n"}});
    Load(C2Labels(), {{"expressions.txt", "2|Grumpy\n"}, {"directions.txt", "0|Up\n"}});
    // Creatures 1 answers from a built-in table. The "Grumpy" loaded for number 2 in the other
    // store must not show through here.
    EXPECT_EQ(ExpressionLabel(GameKind::Creatures1, 2), "Sad");
    EXPECT_EQ(ExpressionLabel(GameKind::Creatures1, 0), "Normal");
    EXPECT_EQ(ExpressionLabel(GameKind::Creatures1, 3), "Expression 3");
    EXPECT_EQ(ExpressionLabel(GameKind::Creatures2, 2), "Grumpy");
    EXPECT_EQ(ExpressionLabel(GameKind::Creatures3, 2),
              "Grumpy"); // every game but 1 reads Creatures 2's files
    EXPECT_EQ(DirectionLabel(GameKind::Creatures1, 3), "West");
    EXPECT_EQ(DirectionLabel(GameKind::Creatures1, 4), "Direction 4");
    // A negative number gets the numbered fallback like one past the end, so it never indexes the
    // table.
    EXPECT_EQ(DirectionLabel(GameKind::Creatures1, -1), "Direction -1");
    EXPECT_EQ(DirectionLabel(GameKind::Creatures2, 0), "Up");
}

TEST_F(GameLabels, ClassifierTexts) {
    // The empty third field in "2|14||Fruit" makes the entry match any third number, which is why
    // 2 14 7 is named "Fruit" below.
    Load(C1Labels(),
         {{"ClassifierNames.txt", "0|14|3|Family zero\n2|14||Fruit\n"}, {"script_events.txt", "9|Timer\n"}});
    Load(C2Labels(), {{"ClassifierNames.txt", "0|14|3|Family zero\n2|14|3|Carrot\n"},
                      {"script_events.txt", "1|Activate 1\n"}});
    EXPECT_EQ(C2ClassifierText(2, 14, 3), "Carrot (2 14 3)");
    EXPECT_EQ(C2ClassifierText(2, 15, 3), "(2 15 3)");
    EXPECT_EQ(C2ClassifierText(0, 14, 3), "Family zero (0 14 3)"); // only the object text skips family 0
    // Creatures 1 ignores names for family 0 even though its file has one for exactly these
    // numbers.
    EXPECT_EQ(C1ClassifierText(0, 14, 3), "(0 14 3)");
    EXPECT_EQ(C1ClassifierText(2, 14, 7), "Fruit (2 14 7)");
    EXPECT_EQ(C2ObjectText(0, 14, 3, 0), "(0 14 3)");
    EXPECT_EQ(C2ObjectText(2, 14, 3, 0), "Carrot (2 14 3)");
    // An object number of 0 means none and leaves the suffix out; any other is appended after the
    // classifier.
    EXPECT_EQ(C2ObjectText(2, 14, 3, 7), "Carrot (2 14 3) UNID #7");
    // The largest 32-bit value has to print unsigned, not as -1.
    EXPECT_EQ(C2ObjectText(2, 1, 1, 4294967295u), "(2 1 1) UNID #4294967295");
    EXPECT_EQ(ObjectDescription(GameKind::Creatures1, 2, 14, 3, 0), "Fruit (2 14 3)");
    // The suffix wording depends on the game: "object #" for Creatures 1 and "UNID #" for
    // Creatures 2.
    EXPECT_EQ(ObjectDescription(GameKind::Creatures1, 2, 14, 3, 12), "Fruit (2 14 3) object #12");
    EXPECT_EQ(ObjectDescription(GameKind::Creatures2, 2, 14, 3, 12), "Carrot (2 14 3) UNID #12");
    EXPECT_EQ(ClassifierText(GameKind::Creatures1, 0, 14, 3), "(0 14 3)");
    EXPECT_EQ(ClassifierText(GameKind::Creatures2, 0, 14, 3), "Family zero (0 14 3)");
    EXPECT_EQ(C2ScriptEventText(2, 14, 3, 1), "Carrot (2 14 3): Activate 1 (event 1)");
    // Event 5 has no label, so the fallback "Event 5" stands in for it. The number in brackets is
    // written in either case.
    EXPECT_EQ(ScriptEventDescription(GameKind::Creatures2, 2, 14, 3, 5),
              "Carrot (2 14 3): Event 5 (event 5)");
    EXPECT_EQ(ScriptEventDescription(GameKind::Creatures1, 2, 14, 3, 9), "Fruit (2 14 3): Timer (event 9)");
    // The classifier and the event are looked up separately: an unnamed classifier keeps its bare
    // numbers while the event still gets its label.
    EXPECT_EQ(ScriptEventDescription(GameKind::Creatures1, 3, 1, 1, 9), "(3 1 1): Timer (event 9)");
}

TEST_F(GameLabels, LookupsByGame) {
    // Both stores get different texts under the same numbers, so a lookup that went to the wrong
    // store would show. The action neurons are read from the [Lobe 6] section of the neuron names.
    Load(C1Labels(), {{"lobes.txt", "6|Decision\n"},
                      {"object_categories.txt", "2|Toy\n"},
                      {"neuron_names.txt", "[Lobe 6]\n3=Deactivate\n"},
                      {"chemicals.txt", "4|Glycogen|A store of sugar\n"}});
    Load(C2Labels(), {{"lobes.txt", "6|Decision two\n"},
                      {"object_categories.txt", "2|Toy two\n"},
                      {"neuron_names.txt", "[Lobe 6]\n3=Stop\n"}});
    EXPECT_EQ(LobeLabel(GameKind::Creatures1, 6), "Decision");
    EXPECT_EQ(LobeLabel(GameKind::Creatures2, 6), "Decision two");
    // Any game other than Creatures 1, even None, takes the Creatures 2 branch.
    EXPECT_EQ(LobeLabel(GameKind::None, 6), "Decision two");
    EXPECT_EQ(CategoryLabel(GameKind::Creatures1, 2), "Toy");
    EXPECT_EQ(CategoryLabel(GameKind::Creatures2, 2), "Toy two");
    EXPECT_EQ(ActionNeuronLabel(GameKind::Creatures1, 3), "Deactivate");
    EXPECT_EQ(ActionNeuronLabel(GameKind::Creatures2, 3), "Stop");
    EXPECT_EQ(C1ChemicalLabel(4), "Glycogen");
    EXPECT_EQ(C1ChemicalDescription(4), "A store of sugar");
    EXPECT_EQ(C1ChemicalLabels(4), "Glycogen");
    // Unlike C1ChemicalLabel, which would give "Chemical 5", this one returns nullopt for an
    // unlabelled number.
    EXPECT_EQ(C1ChemicalLabels(5), std::nullopt);
}

TEST_F(GameLabels, LobeNeuronText) {
    Load(C2Labels(),
         {{"lobes.txt", "1|Drive\n"}, {"neuron_names.txt", "[Lobe 0]\n2=Own name\n[Lobe 1]\n4=Hotness\n"}});
    // Entry n tells which lobe and neuron feed perception cell n. Cells 0 and 2 share one source,
    // so that the effect of an own label on cell 2 can be told apart; cell 1 has no source.
    const PerceptionSources sources = {PerceptionSource{1, 4}, std::nullopt, PerceptionSource{1, 4},
                                       PerceptionSource{3, 9}};
    // Cell 0 has no label of its own, so it is named after its source, lobe 1 neuron 4.
    EXPECT_EQ(LobeNeuronText(GameKind::Creatures2, 0, 0, &sources), "Drive: Hotness");
    EXPECT_EQ(LobeNeuronText(GameKind::Creatures2, 0, 1, &sources), "Unused");
    // A label of the cell's own wins over the name of its source.
    EXPECT_EQ(LobeNeuronText(GameKind::Creatures2, 0, 2, &sources), "Own name");
    // The source's lobe and neuron each fall back to a number on their own when unlabelled.
    EXPECT_EQ(LobeNeuronText(GameKind::Creatures2, 0, 3, &sources), "Lobe 3: Neuron 9");
    EXPECT_EQ(LobeNeuronText(GameKind::Creatures2, 0, 4, &sources), "Neuron 4"); // beyond the sources
    EXPECT_EQ(LobeNeuronText(GameKind::Creatures2, 0, -1, &sources), "Neuron -1");
    // Without sources a perception cell is treated like any other neuron and gets its label or its
    // number.
    EXPECT_EQ(LobeNeuronText(GameKind::Creatures2, 0, 0), "Neuron 0");
    EXPECT_EQ(LobeNeuronText(GameKind::Creatures2, 1, 4), "Hotness");
    // The Creatures 1 store was not loaded here, so the labels in the Creatures 2 store must not
    // leak into the answer.
    EXPECT_EQ(LobeNeuronText(GameKind::Creatures1, 1, 4), "Neuron 4");
}

TEST_F(GameLabels, NeuronListText) {
    Load(C1Labels(), {{"lobes.txt", "2|Source\n"}, {"neuron_names.txt", "[Lobe 2]\n5=Hand\n"}});
    // Each item is "lobe:neuron" and keeps its numbers in square brackets after the name. An item
    // in lobe 0 is a perception cell and gets a wording of its own.
    EXPECT_EQ(NeuronListText(GameKind::Creatures1, 0, "2:5,0:3", std::nullopt),
              "Source: Hand [2:5], Perception cell 3 (no perceptible lobe feeds it) [0:3]");
    // Empty items between commas are dropped, so stray commas leave no trace in the result.
    EXPECT_EQ(NeuronListText(GameKind::Creatures1, 0, ",2:6,,", std::nullopt), "Source: Neuron 6 [2:6]");
    // Spaces are ignored when the numbers are read, but the brackets repeat the item exactly as
    // written.
    EXPECT_EQ(NeuronListText(GameKind::Creatures1, 0, " 2 : 5", std::nullopt), "Source: Hand [ 2 : 5]");
    // One bad item returns the whole text unchanged, even when the others are valid, as with
    // "2:5,Dhot". Lobes must fit 0 to 255 and neurons 0 to 65535. A text with no items at all also
    // comes back as it was.
    for (const char* unchanged : {"2:5,Dhot", "256:1", "2:65536", "x:1", "", ",,", "2:-1"})
        EXPECT_EQ(NeuronListText(GameKind::Creatures1, 0, unchanged, std::nullopt), unchanged) << unchanged;
    // Creatures 2 from build 46 reads cell lists too; older builds report perception labels.
    EXPECT_EQ(NeuronListText(GameKind::Creatures2, 46, "0:3", 7),
              "Perception cell 3 (no perceptible lobe feeds it) [0:3]");
    // Below build 46 the same call goes through PerceptionLabelListText, and the last argument is
    // the width of the perception lobe.
    EXPECT_EQ(NeuronListText(GameKind::Creatures2, 45, "Dhot", 7), "Perception cell 4");
}

TEST_F(GameLabels, PerceptionLabelListText) {
    Load(C2Labels(), {{"neuron_names.txt", "[Lobe 0]\n7=Lonely cell\n"}});
    // The table is 16 rows of 7 labels. A label at row r and column c names cell r * width + c, so
    // with a width of 7 the cell number equals the table index.
    EXPECT_EQ(PerceptionLabelTable().size(), 112u);
    // Numbers below 10 are padded to two places, which gives the double space here; "ID 10" has a
    // single one. Labels must match the table's spacing exactly.
    EXPECT_EQ(PerceptionLabelTable()[76], "ID  4");
    EXPECT_EQ(PerceptionLabelTable()[77], "ID  5");
    EXPECT_EQ(PerceptionLabelTable()[82], "ID 10");
    EXPECT_EQ(PerceptionLabelTable()[111], "ID 39");
    EXPECT_EQ(PerceptionLabelListText("Dhot", 7), "Perception cell 4");
    EXPECT_EQ(PerceptionLabelListText("Dlone", 7), "Lonely cell");
    // "Dlone" is at index 7, which is row 1, column 0. With a width of 4 that is cell 1 * 4 + 0 =
    // 4, whose name has no label of its own here.
    EXPECT_EQ(PerceptionLabelListText("Dlone", 4), "Perception cell 4");
    EXPECT_EQ(PerceptionLabelListText("Dtire", 4), "Dtire"); // column 5 lies beyond a width of 4
    // Items are trimmed and empty ones dropped. An unknown label such as "Other" stays in its
    // place instead of making the whole text come back unchanged.
    EXPECT_EQ(PerceptionLabelListText(" Dhot , , Other ,ID 39", 7),
              "Perception cell 4, Other, Perception cell 111");
    // Matching is case-sensitive.
    EXPECT_EQ(PerceptionLabelListText("dhot", 7), "dhot");
    // A width above the table's 7 columns, a width of 0 or no width at all leaves the text as it
    // is, since no cell can be worked out.
    EXPECT_EQ(PerceptionLabelListText("Dhot", 8), "Dhot");
    EXPECT_EQ(PerceptionLabelListText("Dhot", 0), "Dhot");
    EXPECT_EQ(PerceptionLabelListText("Dhot", std::nullopt), "Dhot");
    // With nothing but separators the original text is returned, spaces included, and not an empty
    // string.
    EXPECT_EQ(PerceptionLabelListText(" , ", 7), " , ");
}

TEST_F(GameLabels, ChemicalLabelsForGame) {
    Load(C3Labels(), {{"room_types.txt", "2|Concrete Walkway\n"},
                      {"chemicals.txt", "3|Glucose\n"},
                      {"sea_monkeys_chemicals.txt", "5|Sea salt\n"}});
    const std::map<std::int32_t, std::string> c3 = {{3, "Glucose"}};
    const std::map<std::int32_t, std::string> sea = {{5, "Sea salt"}};
    // Docking Station and Creatures 3 share one chemicals file.
    EXPECT_EQ(ChemicalLabelsForGame("Docking Station"), c3);
    EXPECT_EQ(ChemicalLabelsForGame("Creatures 3"), c3);
    // The name may be part of a longer title, and "Sea Monkeys" may be written with a space or a
    // hyphen.
    EXPECT_EQ(ChemicalLabelsForGame("My Sea Monkeys"), sea);
    EXPECT_EQ(ChemicalLabelsForGame("Sea-Monkeys"), sea);
    EXPECT_TRUE(ChemicalLabelsForGame("Creatures Village").empty()); // its file gave no labels
    EXPECT_TRUE(ChemicalLabelsForGame("creatures village").empty());
    // Case matters: the properly capitalised name gives the loaded map above, the lower-case one
    // an empty map.
    EXPECT_TRUE(ChemicalLabelsForGame("docking station").empty());
    EXPECT_TRUE(ChemicalLabelsForGame("").empty());
    EXPECT_EQ(RoomTypeLabel(2), "Concrete Walkway");
}

TEST_F(GameLabels, ReloadChangesAnswersAtOnce) {
    m_root.Write("shipped/c1/chemicals.txt", "1|x\n");
    m_root.Write("shipped/c1/drives.txt", "0|Pain\n");
    // The path "shipped/quorlin" is never created; the labels are found in the c1 folder beside
    // it. No user file exists yet, so drive 1 still has its fallback name.
    ASSERT_TRUE(FindDataFolder(C1Labels(), (m_root.Path() / "shipped/quorlin").string(),
                               (m_root.Path() / "user").string()));
    EXPECT_EQ(C1DriveLabel(1), "Drive 1");
    m_root.Write("user/c1/drives.txt", "0|Pain\n1|Need for Pleasure\n");
    // The user's file is picked up by a reload, with no new folder search. Labels are not cached
    // outside the store, so the next lookup sees the change.
    ASSERT_TRUE(C1Labels().Reload());
    EXPECT_EQ(C1DriveLabel(1), "Need for Pleasure");
    // Counts files, not labels: the user folder supplied drives.txt alone.
    EXPECT_EQ(C1Labels().UserFileCount(), 1);
    // TearDown leaves the user folder set, so it is cleared here before this test's temporary
    // folder goes away.
    C1Labels().SetUserFolder("");
}

// These names are built in and read no store, so the fixture is not needed. Each table is checked
// at its last entry and at the first number past it, which gets a numbered name.
TEST(BuiltInNames, Tables) {
    EXPECT_EQ(StimulusSourceKindName(0), "unknown");
    EXPECT_EQ(StimulusSourceKindName(7), "bacteria");
    EXPECT_EQ(StimulusSourceKindName(8), "Source 8");
    EXPECT_EQ(SvOperandName(14), "Leak Out");
    EXPECT_EQ(SvOperandName(15), "Variable 15");
    EXPECT_EQ(SpreadName(3), "waS");
    EXPECT_EQ(SpreadName(4), "Spread 4");
    EXPECT_EQ(MigrationRuleText(0), "Dendrites do not migrate");
    EXPECT_EQ(MigrationRuleText(3), "Migration 3");
    EXPECT_EQ(DecisionCauseName(3), "reflex");
    EXPECT_EQ(DecisionCauseName(4), "Cause 4");
    // The largest unsigned value must neither wrap into the table nor print as negative.
    EXPECT_EQ(SpreadName(4294967295u), "Spread 4294967295");
}

TEST(BuiltInNames, WiringFlags) {
    EXPECT_EQ(WiringFlagsText(0), "Stock wiring");
    // 5 is 1 + 4, so bits 0 and 2 are named, lowest bit first.
    EXPECT_EQ(WiringFlagsText(5), "Sequential dendrites, Per-axis scale");
    EXPECT_EQ(WiringFlagsText(128), "Reserved bit 7");
    EXPECT_EQ(WiringFlagsText(255),
              "Sequential dendrites, Swap axes, Per-axis scale, Inset target, Interleave, "
              "Split lobe, Fan out dendrite 0, Reserved bit 7");
    // A value above the eight known bits is shown as a whole number; its low bits are not decoded.
    EXPECT_EQ(WiringFlagsText(256), "Wiring flags 256");
}

TEST(BuiltInNames, SvOperandExplanation) {
    const std::string andGated = "AND-gated Type 0 input (monitor reports zero; transient value unavailable)";
    const std::string everySource =
        "This type's input when every one of its sources fires, otherwise 0, from the current source outputs";
    const std::string recalculated = "Recalculated from current source outputs. The brain used the outputs "
                                     "available when this lobe updated.";
    // The second argument picks the wording: 0 describes a monitor estimate, 1 and 2 a value
    // recalculated from the current source outputs.
    EXPECT_EQ(SvOperandExplanation(5, 0), andGated);
    EXPECT_EQ(SvOperandExplanation(5, 1), everySource);
    EXPECT_EQ(SvOperandExplanation(6, 2), everySource);
    EXPECT_EQ(SvOperandExplanation(3, 1), recalculated);
    // Operand 4 shares the text of operand 3 and adds a sentence of its own.
    EXPECT_EQ(SvOperandExplanation(4, 2), recalculated + " A type with no dendrites reads as full input.");
    // Only the start of the text is compared, so the rest can be reworded without touching this
    // test.
    EXPECT_EQ(SvOperandExplanation(3, 0).rfind("Monitor estimate: source Output x STW / 256", 0), 0u);
    // A second argument out of range is treated as 0.
    EXPECT_EQ(SvOperandExplanation(3, 5), SvOperandExplanation(3, 0));
    EXPECT_EQ(SvOperandExplanation(0, 1), "Neuron internal state");
    // Receptors are numbered from operand 7 on, so operand 12 is receptor 12 - 7 = 5.
    EXPECT_EQ(SvOperandExplanation(7, 0), "Lobe chemical receptor 0");
    EXPECT_EQ(SvOperandExplanation(12, 2), "Lobe chemical receptor 5");
    EXPECT_EQ(SvOperandExplanation(15, 0), "Variable 15");
}

} // namespace
