#include "row_survey.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

RowSource quotedRows(std::string_view text) {
    return [text](const RowVisitor& visit) { forEachQuotedRow(text, ',', {}, visit); };
}

// A header left out takes its columns with it: the file's columns are as
// many as its widest row but the header has.
TEST(RowSurvey, WithoutTheHeaderAsWideAsTheWidestRowLeft) {
    const struct {
        const char* what;
        const char* text;
        std::vector<size_t> rowsWithText;
        std::vector<size_t> rowsNotAscii;
    } cases[] = {
        {"a header wider than the rows", "Wort,Bedeutung,Beispiel\nHaus,house\nT\xc3\xbcr,door\n", {2, 2}, {1, 0}},
        {"a header as wide", "Wort,Bedeutung\nHaus,house\nHund,\n", {2, 1}, {0, 0}},
        {"a header narrower", "Wort,Bedeutung\nHaus,house,das\nHund,dog\n", {2, 2, 1}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const RowSurvey survey = withoutFirstRow(surveyed(quotedRows(c.text)));
        EXPECT_EQ(survey.rowsWithText, c.rowsWithText) << c.what;
        EXPECT_EQ(survey.rowsNotAscii, c.rowsNotAscii) << c.what;
        EXPECT_EQ(survey.rows, 2U) << c.what;
    }
}

}  // namespace
