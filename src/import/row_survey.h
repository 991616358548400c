// What a file's rows hold, learnt in one reading of them before any entry is
// made: how many fields they have, which columns have text, and the first
// rows themselves, for telling a header and naming the columns. Pure.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "delimited_rows.h"

using RowTest = std::function<bool(const RowView&)>;

// The writing system of a field's first letter; Chinese, Japanese and
// Korean scripts are one.
enum class Script { None, Latin, Cjk, Cyrillic, Greek, Arabic, Hebrew, Other };
constexpr size_t kScripts = 8;

// Of the first columns and rows only, what the words are told by: a file
// may have thousands of columns, and the words are among the first; the
// first ten thousand rows tell them as well as a million.
constexpr size_t kColumnsWeighed = 12;
constexpr size_t kRowsWeighed = 10000;

// What a column's fields hold, in every row (those that stand alone too),
// for telling which columns hold the words.
struct ColumnContent {
    size_t withText = 0;           // with a letter or a number, not markup alone
    size_t numbered = 0;           // numbers, or one prefix with a counter (ganma_001): ids, row numbers
    size_t cloze = 0;              // holding a cloze deletion, {{c1::...}}
    size_t equalToEarlier = 0;     // with text, the same as an earlier column's
    size_t inScript[kScripts] = {};  // by the script of the first letter
    std::string counterPrefix;     // before the digits of the first field that ends in one
};

struct RowSurvey {
    size_t rows = 0;
    std::map<size_t, size_t> rowsOfSize;  // how many rows have each number of fields
    // Rows that standAlone (Anki's cloze notes, whose other field may well
    // be empty) are left out of what follows.
    size_t rowsLookedAt = 0;
    std::vector<size_t> rowsWithText;  // by column, as many as the widest row has
    std::vector<size_t> rowsNotAscii;  // by column: rows whose field holds other letters than ASCII
    std::vector<ColumnContent> content;  // of the first kColumnsWeighed columns, in the rows weighed
    size_t rowsWeighed = 0;              // the first kRowsWeighed
    std::vector<Row> firstRows;        // the first two, held
    bool firstStandsAlone = false;     // the first row stands alone
    size_t lastRowFields = 0;
    size_t unclosedQuoteLine = 0;  // of the last row, where a quote never closed opened; 0: none
    size_t unclosedQuoteAt = 0;    // that quote's place in the text
};

RowSurvey surveyed(const RowSource& rows, const RowTest& standsAlone = {});

// Adds one more row to the survey, as surveyed does for each.
void surveyRow(RowSurvey& survey, const RowView& row, bool standsAlone);

// The script of the first letter outside markup (<b>, [sound:...]).
Script firstLetterScript(std::string_view field);

// Digits and - . _ / : between them only: 12, 07-02-01.
bool isNumberLike(std::string_view field);

// The survey of the same rows but the first: a header left out.
RowSurvey withoutFirstRow(RowSurvey survey);

// The rows but the first.
RowSource withoutFirstRow(const RowSource& rows);

bool standsAloneIn(const RowView& row, const RowTest& standsAlone);

bool hasText(std::string_view field);

bool isAscii(std::string_view field);

// The rows looked at with text in the column; none beyond the widest row.
size_t rowsWithText(const RowSurvey& survey, size_t column);

// A row without the column counts as one empty there.
bool emptyInMostRows(const RowSurvey& survey, size_t column);

// The number of fields most rows have; the smallest of the most common.
size_t usualFieldCount(const RowSurvey& survey);
