/*
 * Checks the catalogue reader on three levels: single tokens from NextCatalogueToken, whole texts
 * through ReadCatalogueStream, and files on disk through ReadCatalogueFile. A catalogue is a run
 * of TAG and ARRAY statements, and the reader stops at the first thing that breaks their form. The
 * result then has ok false but keeps the entries read so far, and an entry's complete flag tells
 * whether that statement itself was cut off. Most rules stand as rows of one table; fixture files
 * cover line ends, raw bytes, byte order marks and oversized counts.
 */
#include "labels/CatalogueFile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// QUORLIN_FIXTURES has to be defined as a path when this is compiled.
const std::filesystem::path kReaderFixtures =
    std::filesystem::path(QUORLIN_FIXTURES) / "catalogue" / "reader";

CatalogueReadResult ReadText(const std::string& text) {
    std::istringstream in(text);
    return ReadCatalogueStream(in);
}

// The defaults describe a plain statement read to its end. Passing false for complete stands for
// one broken off by an error, with the values read up to that point.
CatalogueEntry Entry(std::string name, std::vector<std::string> values, bool override = false,
                     bool complete = true) {
    return CatalogueEntry{std::move(name), std::move(values), override, complete};
}

// entries and ok are independent: a case with ok false still lists what was read before the reader
// stopped.
struct ReaderCase {
    const char* what;
    std::string text;
    std::vector<CatalogueEntry> entries;
    bool ok;
};

class CatalogueReaderCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(CatalogueReaderCases, GivesTheStatementsAndOkFlag) {
    const ReaderCase& c = GetParam();
    const CatalogueReadResult result = ReadText(c.text);
    EXPECT_EQ(result.ok, c.ok) << c.what;
    EXPECT_EQ(result.entries, c.entries) << c.what;
}

// Some rows differ only in the complete flag. An ARRAY that ends short of its count fails the
// file, yet its entry counts as complete; a wrong token among a TAG's values leaves the entry
// incomplete. An ARRAY over its count keeps only as many values as it announced, and the extra
// string stops the reading before "B". A string that is cut off is dropped, not kept in part. A
// name defined twice gives two entries, since merging is not the reader's work. The zero byte
// needs the std::string with its length 3, as a bare literal would end after "a".
const ReaderCase kReaderCases[] = {
    {"empty file", "", {}, true},
    {"only white space and comments", " \t\r\n# a comment\n* another\n\v\f", {}, true},
    {"tag with two values", "TAG \"A\" \"x\" \"y\"", {Entry("A", {"x", "y"})}, true},
    {"override after TAG", "TAG OVERRIDE \"A\" \"x\"", {Entry("A", {"x"}, true)}, true},
    {"override after ARRAY", "ARRAY OVERRIDE \"A\" 1 \"x\"", {Entry("A", {"x"}, true)}, true},
    {"number after a tag's values", "TAG \"A\" \"x\" 5 TAG \"B\"", {Entry("A", {"x"}, false, false)}, false},
    {"array with its count of values, reading goes on",
     "ARRAY \"A\" 2 \"x\" \"y\"\nTAG \"B\" \"z\"",
     {Entry("A", {"x", "y"}), Entry("B", {"z"})},
     true},
    {"array short of its count at the end", "ARRAY \"A\" 3 \"x\" \"y\"", {Entry("A", {"x", "y"})}, false},
    {"array over its count before another statement",
     "ARRAY \"A\" 1 \"x\" \"y\"\nTAG \"B\" \"z\"",
     {Entry("A", {"x"})},
     false},
    {"array of count zero", "ARRAY \"A\" 0", {Entry("A", {})}, true},
    {"array without a count", "ARRAY \"A\" \"x\"", {Entry("A", {}, false, false)}, false},
    {"array count with leading zeros", "ARRAY \"A\" 002 \"x\" \"y\"", {Entry("A", {"x", "y"})}, true},
    {"lower-case keyword", "tag \"A\" \"x\"", {}, false},
    {"override before the keyword", "OVERRIDE TAG \"A\" \"x\"", {}, false},
    {"other word after the keyword keeps nothing of the statement",
     "TAG \"A\" \"x\"\nTAG FOO \"B\" \"y\"",
     {Entry("A", {"x"})},
     false},
    {"missing name", "TAG \"A\"\nTAG 3", {Entry("A", {})}, false},
    {"keyword at the end of the file without a name", "TAG", {}, false},
    {"escapes",
     "TAG \"A\" \"\\\"q\\\"\" \"\\'\" \"a\\\\b\" \"\\n\\r\\t\"",
     {Entry("A", {"\"q\"", "'", "a\\b", "\n\r\t"})},
     true},
    {"zero byte escape", "TAG \"A\" \"a\\0b\"", {Entry("A", {std::string("a\0b", 3)})}, true},
    {"unknown escape", "TAG \"A\" \"x\" \"a\\qb\"", {Entry("A", {"x"}, false, false)}, false},
    {"string running into its line end", "TAG \"A\" \"x\n\"", {Entry("A", {}, false, false)}, false},
    {"string running into the end of the file", "TAG \"A\" \"x", {Entry("A", {}, false, false)}, false},
    {"comment characters inside strings", "TAG \"A\" \"#1 * 2\"", {Entry("A", {"#1 * 2"})}, true},
    {"comment characters at a line start", "#TAG \"A\"\n*TAG \"B\"\nTAG \"C\"", {Entry("C", {})}, true},
    {"comment characters glued to a word", "TAG# \"A\"", {}, false},
    {"comment after a value ends at the line end",
     "TAG \"A\" \"x\" # \"y\"\n\"z\"",
     {Entry("A", {"x", "z"})},
     true},
    {"name defined twice", "TAG \"A\" \"x\" TAG \"A\" \"y\"", {Entry("A", {"x"}), Entry("A", {"y"})}, true},
    {"strings before the first statement", "\"stray\" \"more\"\nTAG \"A\" \"x\"", {Entry("A", {"x"})}, true},
    {"control character where a token begins",
     "TAG \"A\" \"x\" \x01",
     {Entry("A", {"x"}, false, false)},
     false},
    {"high byte where a token begins", "TAG \"A\" \xE9", {Entry("A", {}, false, false)}, false},
    {"high bytes inside a string are kept", "TAG \"A\" \"caf\xE9\"", {Entry("A", {"caf\xE9"})}, true},
    {"quote inside a word belongs to the word", "TAG\"A\"", {}, false},
};

INSTANTIATE_TEST_SUITE_P(Text, CatalogueReaderCases, testing::ValuesIn(kReaderCases));

TEST(CatalogueToken, ReportsKindsAndConsumesNothingBeyondTheToken) {
    // The comment is skipped and the escape inside the string becomes a real tab. "123abc" falls
    // into a number and a word, because a number ends at the first byte that is no digit; the
    // quote in word"q does not end the word.
    std::istringstream in("  # note\n\"s\\tx\"123abc word\"q 7");
    std::string text;
    EXPECT_EQ(NextCatalogueToken(in, text), CatalogueTokenString);
    EXPECT_EQ(text, "s\tx");
    EXPECT_EQ(NextCatalogueToken(in, text), CatalogueTokenNumber);
    EXPECT_EQ(text, "123");
    // The byte that ended the number must still be in the stream, otherwise the next token would
    // be "bc".
    EXPECT_EQ(in.peek(), 'a');
    EXPECT_EQ(NextCatalogueToken(in, text), CatalogueTokenWord);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(NextCatalogueToken(in, text), CatalogueTokenWord);
    EXPECT_EQ(text, "word\"q");
    EXPECT_EQ(NextCatalogueToken(in, text), CatalogueTokenNumber);
    EXPECT_EQ(text, "7");
    EXPECT_EQ(NextCatalogueToken(in, text), CatalogueTokenEnd);
    EXPECT_EQ(text, "");
}

// Since the byte is not consumed, asking again would meet it again and never reach the end. A
// caller has to take an empty word as a failure and stop. The old text is cleared so that it
// cannot pass for the token.
TEST(CatalogueToken, ByteThatBeginsNoTokenIsAnEmptyWordLeftUnread) {
    std::istringstream in("\x7f");
    std::string text = "old";
    EXPECT_EQ(NextCatalogueToken(in, text), CatalogueTokenWord);
    EXPECT_EQ(text, "");
    EXPECT_EQ(in.peek(), 0x7f);
}

TEST(CatalogueFileReader, ReadsAFileWithCrLfLineEnds) {
    const CatalogueReadResult result = ReadCatalogueFile(kReaderFixtures / "well_formed_crlf.catalogue");
    EXPECT_TRUE(result.ok);
    // The values hold a real tab, quote and backslash, already unescaped, and no carriage return
    // from the line ends may show up in them.
    const std::vector<CatalogueEntry> expected = {
        Entry("Creature Drives", {"pain", "hunger for protein", "tab\there", "quote \" and \\ backslash"}),
        Entry("Brain Lobe Quads", {"attn", "decn", "verb"}, true),
        Entry("Empty", {}),
    };
    EXPECT_EQ(result.entries, expected);
}

TEST(CatalogueFileReader, KeepsStringBytesExactly) {
    const CatalogueReadResult result = ReadCatalogueFile(kReaderFixtures / "bytes_kept_as_read.catalogue");
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(result.entries.size(), 1u);
    // The reader does no decoding: a lone byte E9 and the three UTF-8 bytes of the euro sign come
    // through alike. The length 10 counts the zero byte in the middle: 3 + 1 + 6.
    EXPECT_EQ(result.entries[0].values,
              (std::vector<std::string>{"caf\xe9", "\xe2\x82\xac", std::string("nul\0inside", 10)}));
}

// A missing file and a folder give the same answer, not ok and no entries, and neither throws.
TEST(CatalogueFileReader, MissingFileOrFolderGivesNothing) {
    EXPECT_FALSE(ReadCatalogueFile(kReaderFixtures / "no_such_file.catalogue").ok);
    EXPECT_TRUE(ReadCatalogueFile(kReaderFixtures / "no_such_file.catalogue").entries.empty());
    const CatalogueReadResult folder = ReadCatalogueFile(kReaderFixtures);
    EXPECT_FALSE(folder.ok);
    EXPECT_TRUE(folder.entries.empty());
}

// The mark's first byte, EF, begins no token, so the reader stops before any statement and the
// whole file gives nothing.
TEST(CatalogueFileReader, ByteOrderMarkFailsAtTheFirstToken) {
    const CatalogueReadResult result = ReadCatalogueFile(kReaderFixtures / "byte_order_mark.catalogue");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.entries.empty());
}

TEST(CatalogueFileReader, StringRunningIntoItsLineEndStopsTheFile) {
    const CatalogueReadResult result =
        ReadCatalogueFile(kReaderFixtures / "string_runs_into_line_end.catalogue");
    EXPECT_FALSE(result.ok);
    // "one" was finished before the broken string and stays; the broken string itself leaves no
    // value.
    EXPECT_EQ(result.entries, (std::vector<CatalogueEntry>{Entry("Names", {"one"}, false, false)}));
}

// A count a player typed wrongly must neither reserve memory nor wrap around into a small number.
TEST(CatalogueFileReader, CountTooLargeForSixtyFourBitsIsAnUnreadCount) {
    const CatalogueReadResult result =
        ReadCatalogueFile(kReaderFixtures / "array_count_beyond_64_bits.catalogue");
    EXPECT_FALSE(result.ok);
    // An unread count ends the statement at once, so "Huge" has no values and is incomplete, while
    // "Kept" before it is untouched.
    EXPECT_EQ(result.entries,
              (std::vector<CatalogueEntry>{Entry("Kept", {"a"}), Entry("Huge", {}, false, false)}));
}

TEST(CatalogueFileReader, CountBeyondThirtyTwoBitsDoesNotWrap) {
    const CatalogueReadResult result =
        ReadCatalogueFile(kReaderFixtures / "array_count_beyond_32_bits.catalogue");
    EXPECT_FALSE(result.ok);
    // This count does fit and is read, so the strings after it are taken. Two values fall short of
    // it, which fails the file but leaves the entry complete, as with the short array in the table
    // above.
    EXPECT_EQ(result.entries,
              (std::vector<CatalogueEntry>{Entry("Kept", {"a"}), Entry("Short", {"x", "y"})}));
}

} // namespace
