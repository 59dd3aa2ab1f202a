/*
 * Runs one table of strings through both CSV writers, the plain field and the text cell. Both
 * quote a value that holds a comma, quote or line break and double its inner quotes; the text cell
 * also puts an apostrophe before a leading character that a spreadsheet could take as a formula.
 */
#include "describe/CsvField.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct CellCase {
    const char* text;
    const char* field; // WriteCsvField
    const char* cell;  // WriteCsvTextCell
};

class CsvCells : public testing::TestWithParam<CellCase> {};

TEST_P(CsvCells, AreQuotedAndGuardedAsTheExportsNeed) {
    const CellCase& c = GetParam();
    std::ostringstream field;
    Describe::WriteCsvField(field, c.text);
    EXPECT_EQ(field.str(), c.field);
    std::ostringstream cell;
    Describe::WriteCsvTextCell(cell, c.text);
    EXPECT_EQ(cell.str(), c.cell);
}

// Only the first character triggers the apostrophe, so "a=b" stays bare. It goes inside the
// quotes: "=a,b" becomes "'=a,b" with the quotes around all of it.
INSTANTIATE_TEST_SUITE_P(
    Table, CsvCells,
    testing::Values(CellCase{"", "", ""}, CellCase{"Alice", "Alice", "Alice"},
                    CellCase{"a,b", "\"a,b\"", "\"a,b\""},
                    CellCase{"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
                    CellCase{"two\nlines", "\"two\nlines\"", "\"two\nlines\""},
                    CellCase{"cr\r", "\"cr\r\"", "\"cr\r\""}, CellCase{"=1+1", "=1+1", "'=1+1"},
                    CellCase{"+5", "+5", "'+5"}, CellCase{"-5", "-5", "'-5"},
                    CellCase{"@SUM(A1)", "@SUM(A1)", "'@SUM(A1)"}, CellCase{"\tx", "\tx", "'\tx"},
                    CellCase{"\rx", "\"\rx\"", "\"'\rx\""}, CellCase{"=a,b", "\"=a,b\"", "\"'=a,b\""},
                    CellCase{"a=b", "a=b", "a=b"}));

} // namespace
