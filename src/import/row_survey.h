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

struct RowSurvey {
    size_t rows = 0;
    std::map<size_t, size_t> rowsOfSize;  // how many rows have each number of fields
    // Rows that standAlone (Anki's cloze notes, whose other field may well
    // be empty) are left out of what follows.
    size_t rowsLookedAt = 0;
    std::vector<size_t> rowsWithText;  // by column, as many as the widest row has
    std::vector<size_t> rowsNotAscii;  // by column: rows whose field holds other letters than ASCII
    std::vector<Row> firstRows;        // the first two, held
    bool firstStandsAlone = false;     // the first row stands alone
    size_t lastRowFields = 0;
    size_t unclosedQuoteLine = 0;  // of the last row, where a quote never closed opened; 0: none
    size_t unclosedQuoteAt = 0;    // that quote's place in the text
};

RowSurvey surveyed(const RowSource& rows, const RowTest& standsAlone = {});

// The survey of the same rows but the first: a header left out.
RowSurvey withoutFirstRow(RowSurvey survey);

// The rows but the first.
RowSource withoutFirstRow(const RowSource& rows);

bool standsAloneIn(const RowView& row, const RowTest& standsAlone);

bool hasText(std::string_view field);

bool isAscii(std::string_view field);

// The number of fields most rows have; the smallest of the most common.
size_t usualFieldCount(const RowSurvey& survey);
