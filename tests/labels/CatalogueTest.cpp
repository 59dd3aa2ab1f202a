// The catalogue's typed tables, its lookups and their fallbacks, text decoding and the chemical
// labels laid over a game's own chemical names.

#include "labels/Catalogue.h"
#include "LabelTestSupport.h"
#include "labels/GameLabels.h"

#include <gtest/gtest.h>

namespace {

// A wxString made straight from a narrow literal is converted by the current locale; FromUTF8
// gives the same text everywhere.
wxString U8(const char* text) {
    return wxString::FromUTF8(text);
}

// With the empty game name no chemical labels are laid over the table, so the names come from the
// given sections alone.
Catalogue Make(Catalogue::SectionMap sections, const std::string& game = "") {
    return Catalogue(std::move(sections), game);
}

// Two lookups have no numbered fallback: cellular automata and agents answer with an empty string
// when nothing is known.
TEST(Catalogue, DefaultCatalogueGivesFallbacks) {
    const Catalogue c;
    EXPECT_EQ(c.CategoryName(3), "Category 3");
    EXPECT_EQ(c.ActionName(0), "Action 0");
    EXPECT_EQ(c.DriveName(5), "Drive 5");
    EXPECT_EQ(c.ChemicalName(0), "Chemical 0");
    EXPECT_EQ(c.LobeName(2), "Lobe 2");
    EXPECT_EQ(c.NeuronName(0, 5), "Neuron 5");
    EXPECT_EQ(c.CellularAutomataName(0), "");
    EXPECT_EQ(c.AgentName(2, 1, 3), "");
    EXPECT_EQ(c.LobeIndex("decn"), -1);
    EXPECT_FALSE(c.MigrationParameters());
    EXPECT_TRUE(c.Sections().empty());
    // The free lookups the engine side calls answer the same.
    EXPECT_EQ(CategoryName(c, -1), "Category -1");
    EXPECT_EQ(ActionName(c, 7), "Action 7");
    EXPECT_EQ(AgentName(c, 2, 1, 3), "");
    EXPECT_EQ(LobeIndexForToken(c, "situ"), -1);
    EXPECT_EQ(CatalogueLobeName(c, 4), "Lobe 4");
    EXPECT_EQ(NeuronName(c, 1, 2), "Neuron 2");
    EXPECT_EQ(DriveName(c, 1), "Drive 1");
    EXPECT_EQ(ChemicalName(c, 9), "Chemical 9");
    EXPECT_EQ(CellularAutomataName(c, 0), "");
    EXPECT_FALSE(MigrationParameters(c));
}

TEST(Catalogue, IndexedLookups) {
    const Catalogue c = Make({
        {"Agent Categories", {"self", "hand", "door"}},
        {"Creature Actions", {"quiescent", "push"}},
        {"Creature Drives", {"pain", "hunger", "", "x", ""}},
        {"Brain Lobes", {"perception", "\xC3\xA9tat"}},
        {"Cellular Automata Names", {"temperature", ""}},
    });
    // Names are stored in lower case and come out with the first letter raised: "hand" becomes
    // "Hand".
    EXPECT_EQ(c.CategoryName(1), "Hand");
    EXPECT_EQ(c.CategoryName(-1), "Category -1");
    EXPECT_EQ(c.CategoryName(3), "Category 3"); // equal to the table's length
    EXPECT_EQ(c.ActionName(1), "Push");
    EXPECT_EQ(c.DriveName(1), "Hunger");
    EXPECT_EQ(c.DriveName(4), ""); // an empty entry has no fallback
    EXPECT_EQ(c.DriveName(5), "Drive 5");
    EXPECT_EQ(c.LobeName(1), U8("\xC3\x89tat"));
    EXPECT_EQ(c.CellularAutomataName(0), "Temperature");
    EXPECT_EQ(c.CellularAutomataName(1), "");
    // An index past the end gives the same empty text as the empty entry before it, so this lookup
    // does not tell the two apart.
    EXPECT_EQ(c.CellularAutomataName(2), "");
    EXPECT_EQ(c.AgentCategoryNames().size(), 3u);
    EXPECT_EQ(CategoryName(c, 2), "Door");
}

TEST(Catalogue, ChemicalNamesSkipBlankAndNumberEntries) {
    const Catalogue c =
        Make({{"chemical_names", {"<error - chemical id 0>", "lactate", " 12 ", "\t", "", " starch "}}});
    // The error text is neither blank nor a number, so it counts as a name here. Only the label
    // overlay, which needs a game name, replaces it.
    EXPECT_EQ(c.ChemicalName(0), "<error - chemical id 0>");
    EXPECT_EQ(c.ChemicalName(1), "Lactate");
    EXPECT_EQ(c.ChemicalName(2), "Chemical 2");
    EXPECT_EQ(c.ChemicalName(3), "Chemical 3");
    EXPECT_EQ(c.ChemicalName(4), "Chemical 4");
    EXPECT_EQ(c.ChemicalName(5), " starch "); // as stored, only its first character upper-cased
    EXPECT_EQ(c.ChemicalName(6), "Chemical 6");
    EXPECT_EQ(c.ChemicalName(-3), "Chemical -3");
}

// White space around the digits is ignored, but a sign, a point or a gap between digits makes the
// text a name.
TEST(Catalogue, IsBlankOrNumber) {
    for (const char* yes : {"", " ", "\t\n\v\f\r", "0", " 12 ", "007"})
        EXPECT_TRUE(Catalogue::IsBlankOrNumber(yes)) << yes;
    for (const char* no : {"-1", "+1", "1.5", "1 2", "a", "12a"})
        EXPECT_FALSE(Catalogue::IsBlankOrNumber(no)) << no;
}

TEST(Catalogue, DecodesUtf8ElseWindows1252PerText) {
    EXPECT_EQ(Catalogue::DecodeCatalogueText("caf\xC3\xA9"), U8("caf\xC3\xA9"));
    EXPECT_EQ(Catalogue::DecodeCatalogueText("caf\xE9s"), U8("caf\xC3\xA9s"));
    // The lone 80 is not valid UTF-8, so the whole text is read as Windows-1252, where 80 is the
    // euro sign. 81 has no character there and is passed on as U+0081 instead of being lost, which
    // keeps the length at 4.
    const wxString mixed = Catalogue::DecodeCatalogueText("a\x80\x81z");
    ASSERT_EQ(mixed.length(), 4u);
    EXPECT_EQ(mixed[1], wxUniChar(0x20AC));
    EXPECT_EQ(mixed[2], wxUniChar(0x81));
    EXPECT_EQ(Catalogue::DecodeCatalogueText(""), "");
    // Each entry of one section decides on its own.
    const Catalogue c = Make({{"Brain Lobes", {"na\xC3\xAFve", "na\xEFve"}}});
    // The first entry is UTF-8 and the second has the single byte EF, yet both give the same name.
    EXPECT_EQ(c.LobeName(0), c.LobeName(1));
}

// Subtracting 0x20 from the code would not do: U+00FF has its capital at U+0178, and U+00F7, the
// division sign, would turn into the multiplication sign U+00D7.
TEST(Catalogue, FirstLetterUpperCasedBeyondAscii) {
    const Catalogue c =
        Make({{"Agent Categories", {"\xC3\xA9lan", "\xC3\xBF", "\xC3\xB7x", "1st", "\xCF\x80"}}});
    EXPECT_EQ(c.CategoryName(0), U8("\xC3\x89lan"));
    EXPECT_EQ(c.CategoryName(1), U8("\xC5\xB8"));
    EXPECT_EQ(c.CategoryName(2), U8("\xC3\xB7x")); // the division sign is no letter
    EXPECT_EQ(c.CategoryName(3), "1st");
    EXPECT_EQ(c.CategoryName(4), U8("\xCF\x80")); // left as it is
}

// The first three lists run in parallel: one lobe index picks the tag, the lobe's name and the
// name of the section with its neuron names. The last lobe points to a section that is not there,
// and the mapping is longer than the part that is used, so that both edges can be tested.
Catalogue::SectionMap BrainSections() {
    return {
        {"Brain Lobe Quads", {"attn", "decn", "sitn", "verb", "driv"}},
        {"Brain Lobes", {"attention", "decision", "situation", "verb", "drive"}},
        {"Brain Lobe Neuron Names",
         {"Attn Names", "Decn Names", "Sitn Names", "Verb Names", "Missing Names"}},
        {"Attn Names", {"self", "hand"}},
        {"Decn Names", {"look", "push", "pull", "deactivate", "", "retreat"}},
        {"Sitn Names", {"in vehicle", "", "near wall"}},
        {"Verb Names", {"look", "push", "pull", "stop"}},
        {"Action Script To Neuron Mappings", {"3", "-1", "0", " 1x", "5", "2", "2", "2", "2", "2",
                                              "2", "2",  "2", "2",   "0", "0", "0", "0", "0", "0"}},
    };
}

TEST(Catalogue, NeuronNames) {
    const Catalogue c = Make(BrainSections());
    // The attn lobe does not use the mapping; its neuron number indexes the section directly.
    EXPECT_EQ(c.NeuronName(0, 1), "Hand");
    EXPECT_EQ(c.NeuronName(0, 2), "Neuron 2");
    EXPECT_EQ(c.NeuronName(2, 1), ""); // an empty entry stays empty
    EXPECT_EQ(c.NeuronName(2, 2), "Near wall");
    // decn and verb go through the action mapping: 3, -1, 0, 1, 5, 2 ...
    EXPECT_EQ(c.NeuronName(1, 0), "Deactivate");
    EXPECT_EQ(c.NeuronName(1, 1), "Neuron 1");
    EXPECT_EQ(c.NeuronName(1, 2), "Look");
    EXPECT_EQ(c.NeuronName(1, 3), "Push");
    EXPECT_EQ(c.NeuronName(1, 4), "Retreat");
    // 13 is the last neuron that goes through the mapping. Entry 14 holds 0, so without the limit
    // the next line would give "Look".
    EXPECT_EQ(c.NeuronName(1, 13), "Pull");
    EXPECT_EQ(c.NeuronName(1, 14), "Neuron 14"); // the mapping has 20 entries, but only 14 count
    EXPECT_EQ(c.NeuronName(3, 0), "Stop");
    // Neuron 4 maps to 5, but "Verb Names" has only four entries.
    EXPECT_EQ(c.NeuronName(3, 4), "Neuron 4"); // mapped past the end of the section
    EXPECT_EQ(c.NeuronName(4, 0), "Neuron 0"); // the named section is missing
    EXPECT_EQ(c.NeuronName(5, 0), "Neuron 0");
    EXPECT_EQ(c.NeuronName(-1, 0), "Neuron 0");
    EXPECT_EQ(c.NeuronName(0, -1), "Neuron -1");
    EXPECT_EQ(NeuronName(c, LobeIndexForToken(c, "attn"), 0), "Self");
}

TEST(Catalogue, DecisionLobeWithAShortMapping) {
    const Catalogue c = Make({
        {"Brain Lobe Quads", {"decn"}},
        {"Brain Lobe Neuron Names", {"Decn Names"}},
        {"Decn Names", {"a", "b", "c"}},
        {"Action Script To Neuron Mappings", {"2"}},
    });
    EXPECT_EQ(c.NeuronName(0, 0), "C");
    // A neuron beyond a short mapping gets the fallback; it is not looked up unmapped, which would
    // give "B".
    EXPECT_EQ(c.NeuronName(0, 1), "Neuron 1");
}

// Without a tag the lobe is not known to be decn or verb, so no mapping comes into play.
TEST(Catalogue, NeuronNamesWithoutTagsUseTheIndex) {
    const Catalogue c = Make({{"Brain Lobe Neuron Names", {"N"}}, {"N", {"a", "b"}}});
    EXPECT_EQ(c.NeuronName(0, 1), "B");
}

TEST(Catalogue, LobeIndex) {
    const Catalogue c = Make(BrainSections());
    EXPECT_EQ(c.LobeIndex("decn"), 1);
    // "situ" is not in the list; it finds the lobe tagged "sitn". Otherwise a token has to match
    // whole and in the same case, as the next two lines show.
    EXPECT_EQ(c.LobeIndex("situ"), 2);
    EXPECT_EQ(c.LobeIndex("SITN"), -1);
    EXPECT_EQ(c.LobeIndex("dec"), -1);
    EXPECT_EQ(c.LobeIndex("\xFF\xFF"), -1);
    EXPECT_EQ(LobeIndexForToken(c, "verb"), 3);
    EXPECT_EQ(CatalogueLobeName(c, 2), "Situation");
    const Catalogue both = Make({{"Brain Lobe Quads", {"sitn", "situ"}}});
    // An exact "situ" wins over "sitn", even though "sitn" stands first.
    EXPECT_EQ(both.LobeIndex("situ"), 1);
    const Catalogue none = Make({{"Brain Lobe Quads", {"driv"}}});
    EXPECT_EQ(none.LobeIndex("situ"), -1);
}

// The section name carries three numbers, and -1 in one of them stands for any value. The first
// string of the section is the agent's name. A section without strings, such as 3 1 1, gives an
// empty name.
TEST(Catalogue, AgentNames) {
    Catalogue::SectionMap sections = {{"Agent Help 2 5 -1", {"fruit", "a sweet food"}},
                                      {"Agent Help 2 -1 -1", {"food"}},
                                      {"Agent Help 3 1 1", {}},
                                      {"Agent Help 2 21 -1", {"genus-wide"}},
                                      {"Agent Help -4 0 7", {"negative family"}}};
    const Catalogue game = Make(sections);
    // Without a metadata marker only the exact three numbers count, so the -1 in "2 5 -1" matches
    // nothing but a -1 that was asked for.
    EXPECT_EQ(game.AgentName(2, 5, 9), "");
    EXPECT_EQ(game.AgentName(2, 5, -1), "Fruit");
    EXPECT_EQ(game.AgentName(2, 21, -1), "Genus-wide");
    EXPECT_EQ(game.AgentName(-4, 0, 7), "Negative family");
    EXPECT_EQ(game.AgentName(3, 1, 1), "");
    for (const char* marker : {"C2 Metadata", "C1 Metadata"}) {
        Catalogue::SectionMap withMarker = sections;
        // The marker's presence is what counts; its section has no values.
        withMarker[marker] = {};
        const Catalogue metadata = Make(std::move(withMarker));
        // With the marker, 2 5 9 falls back to 2 5 -1, and 2 6 9, which has no such section, goes
        // on to 2 -1 -1. The narrower section wins.
        EXPECT_EQ(metadata.AgentName(2, 5, 9), "Fruit") << marker;
        EXPECT_EQ(metadata.AgentName(2, 6, 9), "Food") << marker;
        EXPECT_EQ(AgentName(metadata, 3, 1, 1), "") << marker;
    }
}

TEST(Catalogue, IntegerSections) {
    // The second value is the one that is used. 3 and 7 are accepted while -1 and 8 are not, text
    // without leading digits reads as 0, and anything after the digits is ignored.
    EXPECT_EQ(Make({{"Migration Parameters", {"1", "3"}}}).MigrationParameters(), 3);
    EXPECT_EQ(Make({{"Migration Parameters", {"1", "8"}}}).MigrationParameters(), std::nullopt);
    EXPECT_EQ(Make({{"Migration Parameters", {"1", "-1"}}}).MigrationParameters(), std::nullopt);
    EXPECT_EQ(Make({{"Migration Parameters", {"1"}}}).MigrationParameters(), std::nullopt);
    EXPECT_EQ(Make({{"Migration Parameters", {"1", "x"}}}).MigrationParameters(), 0);
    EXPECT_EQ(Make({{"Migration Parameters", {"1", "  7 apples", "99"}}}).MigrationParameters(), 7);
    // 4294967303 is 2^32 + 7. Wrapped to 32 bits it would pass as the valid 7, so it must be
    // rejected before it is narrowed.
    EXPECT_EQ(Make({{"Migration Parameters", {"1", "4294967303"}}}).MigrationParameters(), std::nullopt);
    const Catalogue c =
        Make({{"drive_chemical_numbers", {"148", " -2", "+7", "", "x1", "99999999999", "-99999999999"}}});
    // Entries that hold no number become 0 instead of being left out, so the positions still match
    // the drives. Numbers too large for 32 bits stop at the limits. The lowest one is written as a
    // subtraction because 2147483648 does not fit an int.
    const std::vector<std::int32_t> expected = {148, -2, 7, 0, 0, 2147483647, -2147483647 - 1};
    EXPECT_EQ(c.DriveChemicalNumbers(), expected);
}

TEST(Catalogue, KeepsEverySection) {
    const Catalogue c = Make({{"Something Else", {"kept"}}, {"Brain Lobe Neuron Names", {"x"}}});
    EXPECT_EQ(c.Sections().at("Something Else"), std::vector<std::string>{"kept"});
    EXPECT_EQ(c.LobeNeuronSections(), std::vector<std::string>{"x"});
}

// The chemical labels of the Creatures 3 store fill names the game's catalogue leaves blank.
class ChemicalOverlay : public testing::Test {
protected:
    void SetUp() override {
        // Each line is a chemical number and its label. The set holds a label that is not UTF-8,
        // one at 255 and one at 300, to test the edges of the table.
        m_folder.Write("chemicals.txt", "0|Nothing\n1|Lactate\n7|Glucose\n8|Starch label\n9|Sugar\n10|Ten\n"
                                        "11|Bad \xFF utf8\n255|Last\n300|Too far\n");
        m_folder.Write("village_chemicals.txt", "3|Village three\n");
        C3Labels().SetUserFolder("");
        ASSERT_TRUE(LoadLabelFiles(C3Labels(), m_folder.String()));
    }
    // The labels object outlives the fixture, so this folder's files must not stay loaded for the
    // tests that follow.
    void TearDown() override { LoadLabelFiles(C3Labels(), ""); }

    LabelTest::TempFolder m_folder;
};

TEST_F(ChemicalOverlay, FillsBlankNumberedAndErrorNames) {
    // Entry 7 carries only its own number as a name and entry 9 only digits, so both take the
    // label. Entry 8 has a real name, which wins over "Starch label".
    Catalogue::SectionMap sections = {{"chemical_names",
                                       {"<error - chemical id 0>", "<error - chemical id 0>", "", "", "", "",
                                        "", "chemical 7", "Starch", " 9 "}}};
    const Catalogue c(std::move(sections), "Docking Station");
    EXPECT_EQ(c.ChemicalName(0), "Nothing");
    EXPECT_EQ(c.ChemicalName(1), "<error - chemical id 0>"); // only chemical 0's error text is replaced
    EXPECT_EQ(c.ChemicalName(7), "Glucose");
    EXPECT_EQ(c.ChemicalName(8), "Starch");
    EXPECT_EQ(c.ChemicalName(9), "Sugar");
    EXPECT_EQ(c.ChemicalName(10), "Ten");
    EXPECT_EQ(c.ChemicalName(11), "Chemical 11"); // a label that is not UTF-8 leaves the entry empty
    EXPECT_EQ(c.ChemicalName(255), "Last");
    EXPECT_EQ(c.ChemicalName(254), "Chemical 254");
    // The label at 255 sets the size. The one at 300 is ignored and does not make the table any
    // longer.
    EXPECT_EQ(c.ChemicalNames().size(), 256u);
}

TEST_F(ChemicalOverlay, NumberedNamesMatchInAnyCase) {
    const Catalogue c(
        Catalogue::SectionMap{
            {"chemical_names", {"", "", "", "", "", "", "", " CHEMICAL 7 ", "Chemical 9", "Chemical 9"}}},
        "Creatures 3");
    EXPECT_EQ(c.ChemicalName(7), "Glucose");
    EXPECT_EQ(c.ChemicalName(8), "Chemical 9"); // another number's name is a name
    EXPECT_EQ(c.ChemicalName(9), "Sugar");
}

// The catalogue has ten names, and the label for 255 stretches the table to 256. Entry 200 then
// lies inside the table but is empty, so it still answers with the fallback.
TEST_F(ChemicalOverlay, GrowsTheTableUpToTheLastLabel) {
    const Catalogue c(Catalogue::SectionMap{{"chemical_names", std::vector<std::string>(10, "x")}},
                      "Creatures 3");
    EXPECT_EQ(c.ChemicalNames().size(), 256u);
    EXPECT_EQ(c.ChemicalName(10), "Ten");
    EXPECT_EQ(c.ChemicalName(200), "Chemical 200");
    EXPECT_EQ(c.ChemicalName(7), "X");
}

// The game name is compared exactly: in lower case the Village name finds no labels. Creatures
// Village has its own file and does not borrow from the other, so chemical 7 stays unnamed there.
TEST_F(ChemicalOverlay, ChosenByTheGameName) {
    EXPECT_EQ(Catalogue({}, "Creatures Village").ChemicalName(3), "Village three");
    EXPECT_EQ(Catalogue({}, "Creatures Village").ChemicalName(7), "Chemical 7");
    EXPECT_EQ(Catalogue({}, "creatures village").ChemicalName(3), "Chemical 3");
    EXPECT_EQ(Catalogue({}, "").ChemicalName(7), "Chemical 7");
    EXPECT_EQ(Catalogue({}, "Sea-Monkeys Ocean").ChemicalName(7),
              "Chemical 7"); // its file ships no labels here
    EXPECT_EQ(Catalogue({}, "Docking Station").ChemicalName(7), "Glucose");
}

} // namespace
