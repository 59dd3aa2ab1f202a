// The three label-file formats and the number rule they share.

#include "LabelTestSupport.h"
#include "labels/LabelStore.h"

#include <gtest/gtest.h>

namespace {

// Parses one file's bytes into fresh maps, so nothing from an earlier call can turn up in a
// result. The parser's own answer, whether it stored anything, reaches the caller through stored,
// which may be left null.
LabelMaps Parse(const std::string& file, const std::string& bytes, bool* stored = nullptr) {
    LabelMaps maps;
    const bool any = ParseLabelFile(file, bytes, maps);
    if (stored)
        *stored = any;
    return maps;
}

// Looks up with find at both levels, since at() would throw on an entry that is missing. An absent
// file and an absent index both come back as nullopt, so a test that must know that nothing at all
// was stored checks the maps themselves.
std::optional<std::string> Label(const LabelMaps& maps, const std::string& file, std::int32_t index) {
    auto f = maps.labels.find(file);
    if (f == maps.labels.end())
        return std::nullopt;
    auto e = f->second.find(index);
    return e == f->second.end() ? std::nullopt : std::optional<std::string>(e->second);
}

// Descriptions live in a map of their own beside the labels, under the same file and index. A
// nullopt here can therefore mean a label without a description as well as no entry at all; pair
// it with Label where the difference matters.
std::optional<std::string> Description(const LabelMaps& maps, const std::string& file, std::int32_t index) {
    auto f = maps.descriptions.find(file);
    if (f == maps.descriptions.end())
        return std::nullopt;
    auto e = f->second.find(index);
    return e == f->second.end() ? std::nullopt : std::optional<std::string>(e->second);
}

TEST(OrdinaryLabelFile, KeepsGoodLinesAndIgnoresBadOnes) {
    const LabelMaps maps = Parse("chemicals.txt", LabelTest::ReadFixture("labels/ordinary_bad_lines.txt"));
    const auto& labels = maps.labels.at("chemicals.txt");
    // The whole map is compared, so an entry that a bad line wrongly stored fails the test just as
    // a lost one does. 65535 is accepted here, while the next test has 70000 refused.
    const std::map<std::int32_t, std::string> expected = {
        {7, "Glucose again"}, {8, "Starch"},         {9, "a"},
        {11, "Oxygen"},       {12, "Leading zeros"}, {65535, "Last index"},
    };
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(Description(maps, "chemicals.txt", 8), "A store of glucose");
    // The text after the second bar is not split again: label "a" keeps "b|c" as its description,
    // bar included.
    EXPECT_EQ(Description(maps, "chemicals.txt", 9), "b|c");
    // Index 10 has no entry at all, while index 7 below has a label but no description; both must
    // give nullopt.
    EXPECT_EQ(Description(maps, "chemicals.txt", 10), std::nullopt);
    EXPECT_EQ(Description(maps, "chemicals.txt", 7), std::nullopt);
}

// Each text is parsed as a whole file without a closing newline. The rows cover a blank name, even
// with a description after it ("7| |x"), a number out of range or in another notation, a missing
// bar, and comments with and without leading spaces.
TEST(OrdinaryLabelFile, LinesThatStoreNothing) {
    for (const char* line :
         {"7|", "7| |x", "x|Name", "70000|Name", "-1|Name", "+7|Name", "7 Name", "0x7|Name", "7 7|Name",
          "|Name", "", "   ", "#7|Comment", "  #7|Comment", "\r"}) {
        // Starts at true, so the false expected below has to come from the parser.
        bool stored = true;
        const LabelMaps maps = Parse("drives.txt", line, &stored);
        EXPECT_FALSE(stored) << line;
        EXPECT_TRUE(maps.labels.empty()) << line;
        EXPECT_TRUE(maps.descriptions.empty()) << line;
    }
}

TEST(OrdinaryLabelFile, ByteOrderMarkAndCrLfReadLikePlainLf) {
    const LabelMaps withBom = Parse("stimuli.txt", LabelTest::ReadFixture("labels/ordinary_bom_crlf.txt"));
    // The same entries with plain newlines, a blank line, a comment and a last line that has no
    // newline.
    const LabelMaps plain = Parse("stimuli.txt", "1|Alpha\n2|Beta|Second letter\n\n# comment\n3|Gamma");
    EXPECT_EQ(withBom.labels, plain.labels);
    EXPECT_EQ(withBom.descriptions, plain.descriptions);
    // Two empty results would also be equal, so two known texts are checked as well.
    EXPECT_EQ(Label(withBom, "stimuli.txt", 1), "Alpha");
    EXPECT_EQ(Description(withBom, "stimuli.txt", 2), "Second letter");
}

TEST(OrdinaryLabelFile, ByteOrderMarkOnlyAtTheStartAndOnlyWhole) {
    // A file of just the mark is three bytes long and stores nothing; a mark cut short is not skipped.
    EXPECT_TRUE(Parse("ages.txt", "\xEF\xBB\xBF").labels.empty());
    // The literal is split because a hex escape takes in every hex digit that follows it: written
    // as one piece, the "1" of "1|Baby" would become part of the escape. With only two bytes of
    // the mark, those bytes stay in front of the 1, and the field is no longer a number.
    EXPECT_TRUE(Parse("ages.txt", "\xEF\xBB"
                                  "1|Baby")
                    .labels.empty());
    EXPECT_EQ(Label(Parse("ages.txt", "\xEF\xBB\xBF"
                                      "1|Baby"),
                    "ages.txt", 1),
              "Baby");
}

TEST(OrdinaryLabelFile, LaterLineReplacesTheWholeEntry) {
    // Index 4 first has a description and then a line without one, so the old description has to
    // go along with the old label. Index 5 keeps its label and changes only its description.
    const LabelMaps maps = Parse("chemicals.txt", "4|Old|old description\n4|New\n5|Kept|x\n5|Kept|y\n");
    EXPECT_EQ(Label(maps, "chemicals.txt", 4), "New");
    EXPECT_EQ(Description(maps, "chemicals.txt", 4), std::nullopt);
    EXPECT_EQ(Description(maps, "chemicals.txt", 5), "y");
}

TEST(OrdinaryLabelFile, TextBytesAreKeptAsTheyStand) {
    // An array rather than a pointer, so that sizeof counts past the zero byte inside the second
    // line; the 1 taken off is the literal's own terminator. Built from a pointer alone, the
    // string would end at "2|Zero".
    static const char raw[] = "1|Caf\xC3\xA9\n2|Zero\0byte\n3|\xFF\xFE raw\n";
    const LabelMaps maps = Parse("chemicals.txt", std::string(raw, sizeof raw - 1));
    // The length is given for the same reason: "Zero", the zero byte and "byte" make 4 + 1 + 4 =
    // 9.
    EXPECT_EQ(Label(maps, "chemicals.txt", 2), std::string("Zero\0byte", 9));
    EXPECT_EQ(Label(maps, "chemicals.txt", 1), "Caf\xC3\xA9");
    EXPECT_EQ(Label(maps, "chemicals.txt", 3), "\xFF\xFE raw");
}

TEST(NeuronNamesFile, SectionsPerLobe) {
    bool stored = false;
    const LabelMaps maps =
        Parse("neuron_names.txt", LabelTest::ReadFixture("labels/neuron_names_sections.txt"), &stored);
    EXPECT_TRUE(stored);
    // Outer key lobe, inner key neuron index. The name "Equals = sign" shows that only the first
    // equals sign separates the index from the name.
    const std::map<std::int32_t, LabelMaps::IndexMap> expected = {
        {2, {{5, "Bar"}}},
        {7, {{0, "Equals = sign"}, {4, "Leading zero lobe"}}},
    };
    EXPECT_EQ(maps.neuronNames, expected);
    EXPECT_TRUE(maps.labels.empty());
}

// Each header follows a good "[Lobe 1]", and "5=Name" comes after it. An empty result thus proves
// two things: the bad header opens no section of its own, and it also closes the one before, so
// the name does not slip into lobe 1.
TEST(NeuronNamesFile, HeadersThatOpenNoSection) {
    for (const char* header : {"[Lobe 2", "[lobe 2]", "[Lobe  ]", "[Lobe -1]", "[Lobe 256]", "[Lobe 2] x",
                               "[Lobe2]", "[LOBE 2]", "[Lobe +2]", "[]", "["}) {
        const LabelMaps maps = Parse("neuron_names.txt", std::string("[Lobe 1]\n") + header + "\n5=Name\n");
        EXPECT_TRUE(maps.neuronNames.empty()) << header;
    }
}

TEST(NeuronNamesFile, OnlyThatExactFileNameHasTheFormat) {
    // With capitals in the name the file is read as an ordinary one. The header and "5=Bar" have
    // no bar and store nothing, and only "3|Ordinary" yields a label.
    const LabelMaps maps = Parse("Neuron_Names.txt", "[Lobe 2]\n5=Bar\n3|Ordinary\n");
    EXPECT_TRUE(maps.neuronNames.empty());
    EXPECT_EQ(Label(maps, "Neuron_Names.txt", 3), "Ordinary");
}

TEST(ClassifierNamesFile, WildcardsAndBadLines) {
    const LabelMaps maps =
        Parse("ClassifierNames.txt", LabelTest::ReadFixture("labels/ClassifierNames_wildcards.txt"));
    // A -1 in a key marks a field that was left open and matches anything. The next test has a
    // written "-1" refused, so a file cannot spell the wildcard that way.
    const std::map<ClassifierKey, std::string> expected = {
        {{2, 14, 3}, "Carrot"},
        {{2, 14, -1}, "Fruit"},
        {{2, -1, -1}, "Food"},
        {{4, 1, 2}, "Spaced"},
    };
    EXPECT_EQ(maps.classifierNames, expected);
}

TEST(ClassifierNamesFile, LinesThatStoreNothing) {
    // Open fields are accepted only at the end: "2||3|Odd" leaves the middle one open but fills
    // the one after it, and "|1|1|No family" has no first field. Lines with fewer than four fields
    // have no name to store.
    for (const char* line : {"2|14|3", "2|14|3|", "2|14|3| ", "2||3|Odd", "|1|1|No family", "2|x|1|Name",
                             "2|1|-1|Name", "-1|1|1|Name", "2|1|1", "2", "2|1|1|#"}) {
        bool stored = true;
        const LabelMaps maps = Parse("ClassifierNames.txt", line, &stored);
        // "#" after a field is a name, not a comment: only a leading "#" starts one.
        if (std::string(line) == "2|1|1|#") {
            EXPECT_TRUE(stored);
            continue;
        }
        EXPECT_FALSE(stored) << line;
        EXPECT_TRUE(maps.classifierNames.empty()) << line;
    }
}

TEST(LabelFile, ArbitraryBytesNeverBreakTheParser) {
    std::string bytes;
    // 7919 is odd, so its multiples modulo 256 run through all 256 byte values before they repeat;
    // 4096 bytes hold 16 such rounds, newlines, bars and zero bytes included.
    for (int i = 0; i < 4096; ++i)
        bytes.push_back(static_cast<char>((i * 7919) % 256));
    for (const char* file : {"chemicals.txt", "neuron_names.txt", "ClassifierNames.txt"}) {
        // One set of maps takes all three parses, so later ones also run on maps that may already
        // hold entries. Nothing is compared: the test passes by getting through without a crash or
        // an exception.
        LabelMaps maps;
        ParseLabelFile(file, bytes, maps);
        ParseLabelFile(file, "", maps);
        ParseLabelFile(file, "|||\n[Lobe 1]\n=\n|", maps);
    }
}

// One row of the number rule test: a text, the inclusive range and the outcome. In a refused row
// value is not compared, because the output must then stay as it was.
struct IntCase {
    const char* text;
    std::int32_t minimum;
    std::int32_t maximum;
    bool ok;
    std::int32_t value;
};

// A label is cut once, when it is read, to what a cell can show; a character is never split.
TEST(LabelFile, LongTextsAreCutToWhatACellCanShow) {
    // Three bytes in UTF-8, and they count towards the limit: a cut label keeps at most the limit
    // less 3 bytes of its own text.
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        std::string file;
        std::string line;
    };
    const std::string longText(1000, 'a');
    // 2-byte characters, so that the cut falls inside one of them.
    std::string accented;
    for (int i = 0; i < 300; ++i)
        accented += "\xC3\xA9";
    const LabelMaps ordinary =
        Parse("chemicals.txt", "1|" + longText + "|" + std::string(3000, 'd') + "\n2|" + accented + "\n3|" +
                                   std::string(kMaxLabelTextBytes, 'x') + "\n");
    const std::string one = Label(ordinary, "chemicals.txt", 1).value_or("");
    EXPECT_EQ(one.size(), kMaxLabelTextBytes);
    EXPECT_EQ(one, std::string(kMaxLabelTextBytes - ellipsis.size(), 'a') + ellipsis);
    const std::string description = Description(ordinary, "chemicals.txt", 1).value_or("");
    EXPECT_EQ(description.size(), kMaxLabelDescriptionBytes);
    EXPECT_TRUE(description.ends_with(ellipsis));
    const std::string two = Label(ordinary, "chemicals.txt", 2).value_or("");
    // Not an exact size as for the plain letters above: when the room before the ellipsis is an
    // odd number of bytes, one of them stays unused so that a two-byte character is not halved.
    EXPECT_LE(two.size(), kMaxLabelTextBytes);
    // Stops the test here on failure, because the subtraction below is unsigned and would wrap for
    // a text shorter than the ellipsis.
    ASSERT_TRUE(two.ends_with(ellipsis));
    EXPECT_EQ((two.size() - ellipsis.size()) % 2, 0u) << "a character was split";
    EXPECT_EQ(two.substr(0, 4), "\xC3\xA9\xC3\xA9");
    // Exactly at the limit: kept whole.
    EXPECT_EQ(Label(ordinary, "chemicals.txt", 3), std::string(kMaxLabelTextBytes, 'x'));

    const LabelMaps neurons = Parse("neuron_names.txt", "[Lobe 1]\n4=" + longText + "\n");
    EXPECT_EQ(neurons.neuronNames.at(1).at(4).size(), kMaxLabelTextBytes);
    const LabelMaps classifiers = Parse("ClassifierNames.txt", "2|14|3|" + longText + "\n");
    EXPECT_EQ(classifiers.classifierNames.at(ClassifierKey{2, 14, 3}).size(), kMaxLabelTextBytes);
}

// A line beyond any sane length is refused and reported by its number; the lines around it are read.
TEST(LabelFile, OverlongLinesAreRefusedByNumber) {
    for (const std::string file : {"chemicals.txt", "neuron_names.txt", "ClassifierNames.txt"}) {
        // The neuron file needs a header before its entry, so its good part takes two lines and
        // the others take one. That shifts the expected line numbers below from 2 to 3.
        const std::string good = file == "neuron_names.txt"      ? "[Lobe 1]\n1=Good\n"
                                 : file == "ClassifierNames.txt" ? "1|2|3|Good\n"
                                                                 : "1|Good\n";
        const std::string tooLong = "2|" + std::string(kMaxLabelLineBytes, 'x'); // one byte too many
        // The two bytes of "3|" and the filler together make exactly the limit, which must still
        // be accepted. In the neuron and classifier files this line has the wrong form and stores
        // nothing, yet it is not reported: only the overlong lines count as problems.
        const std::string atLimit = "3|" + std::string(kMaxLabelLineBytes - 2, 'y');
        LabelMaps maps;
        std::vector<LabelFileProblem> problems;
        // The last overlong line has no newline after it and must be reported all the same.
        EXPECT_TRUE(ParseLabelFile(file, good + tooLong + "\n" + atLimit + "\n" + tooLong, maps, &problems))
            << file;
        ASSERT_EQ(problems.size(), 2u) << file;
        const std::size_t first = file == "neuron_names.txt" ? 3 : 2;
        EXPECT_EQ(problems[0].line, first) << file;
        // Refused lines are counted too: the first overlong line, the line at the limit, then the
        // second overlong one.
        EXPECT_EQ(problems[1].line, first + 2) << file;
        EXPECT_EQ(problems[0].reason, "the line is longer than 4096 bytes and was not read");
        if (file == "chemicals.txt") {
            EXPECT_EQ(Label(maps, file, 1), "Good");
            EXPECT_EQ(Label(maps, file, 2), std::nullopt);
            // The limits on a line and on a label are separate: this line is short enough to be
            // read, and its text is then cut to the label size.
            EXPECT_EQ(Label(maps, file, 3).value_or("").size(), kMaxLabelTextBytes);
        }
    }
}

TEST(ParseIntInRange, NumberRule) {
    // The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 does not fit an
    // int, and the minus sign would only be applied afterwards. The rows pair values at the edge
    // of a range with the first ones beyond it, such as 255 and 256.
    const IntCase cases[] = {
        {" \t12\r\n", 0, 100, true, 12},
        {"007", 0, 100, true, 7},
        {"-0", 0, 100, true, 0},
        {"-5", -10, 10, true, -5},
        {"2147483647", 0, 2147483647, true, 2147483647},
        {"-2147483648", -2147483647 - 1, 0, true, -2147483647 - 1},
        {"255", 0, 255, true, 255},
        {"", 0, 100, false, 0},
        {"   ", 0, 100, false, 0},
        {"-", 0, 100, false, 0},
        {"1 2", 0, 100, false, 0},
        {"12a", 0, 100, false, 0},
        {"+7", 0, 100, false, 0},
        {"0x7", 0, 100, false, 0},
        {"--1", -10, 10, false, 0},
        {"2147483648", 0, 2147483647, false, 0},
        {"-2147483649", -2147483647 - 1, 0, false, 0},
        {"99999999999999999999", 0, 2147483647, false, 0},
        {"256", 0, 255, false, 0},
        {"-1", 0, 255, false, 0},
        {"1\v", 0, 255, false, 0},
    };
    for (const IntCase& c : cases) {
        // A value that no row expects, so a refused text that still wrote to out, even a 0, is
        // noticed.
        std::int32_t out = 424242;
        EXPECT_EQ(ParseIntInRange(c.text, out, c.minimum, c.maximum), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 424242) << '"' << c.text << '"';
    }
}

TEST(TextFunctions, FallbackTripleAndTrim) {
    EXPECT_EQ(FallbackLabel("Chemical", 12), "Chemical 12");
    EXPECT_EQ(FallbackLabel("Chemical", -1), "Chemical -1");
    EXPECT_EQ(FallbackLabel("Neuron", 0), "Neuron 0");
    EXPECT_EQ(TripleLabel(2, 14, 3), "(2 14 3)");
    EXPECT_EQ(TripleLabel(-1, 0, 65535), "(-1 0 65535)");
    EXPECT_EQ(TrimText(" \t\r\nName with  inner\tspace \r\n"), "Name with  inner\tspace");
    EXPECT_EQ(TrimText(" \t\r\n"), "");
    // Vertical tab and form feed are not trimmed, in line with the number rule above, which
    // refuses "1\v".
    EXPECT_EQ(TrimText("\vkept\f"), "\vkept\f");
}

} // namespace
