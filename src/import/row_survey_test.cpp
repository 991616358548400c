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

// A field's writing system is its first letter's, markup and furigana
// readings passed over; digits and signs are no letters.
TEST(RowSurvey, TheScriptOfTheFirstLetter) {
    const struct {
        const char* field;
        Script script;
    } cases[] = {
        {"Haus", Script::Latin},
        {"\xC3\x9C" "bung", Script::Latin},
        {"<b>\xE9\xA3\x9F</b>", Script::Cjk},
        {"[sound:a.mp3] \xD0\xB4\xD0\xBE\xD0\xBC", Script::Cyrillic},
        {"12. \xCE\xBB\xCE\xAD\xCE\xBE\xCE\xB7", Script::Greek},
        {"\xD9\x83\xD9\x84\xD9\x85\xD8\xA9", Script::Arabic},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", Script::Hebrew},
        {"\xED\x95\x9C\xEA\xB5\xAD", Script::Cjk},
        {"\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B", Script::Cjk},
        {"\xE0\xB8\x81", Script::Other},
        {"07-02-01", Script::None},
        {"<img src=\"a.png\">", Script::None},
    };
    for (const auto& c : cases) EXPECT_EQ(firstLetterScript(c.field), c.script) << c.field;
}

// Ids and counters, counted for a column to be passed over where nearly
// every row holds one: a prefix with a counter counts only in the rows that
// share the first such prefix.
TEST(RowSurvey, NumbersAndCountersInAColumn) {
    const struct {
        const char* text;
        size_t numbered;  // rows of the first column
    } cases[] = {
        {"1,a\n2,b\n3,c\n", 3},
        {"07-02-01,a\n07-02-02,b\n", 2},
        {"ganma_001,a\nganma_002,b\nganma_003,c\n", 3},
        {"ganma_001,a\nbeta_002,b\nword,c\n", 1},
        {"Haus,a\nHund 2,b\nKatze 3,c\n", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(surveyed(quotedRows(c.text)).content.at(0).numbered, c.numbered) << c.text;
}

}  // namespace
