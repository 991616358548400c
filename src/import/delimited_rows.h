// Rows of fields from the text of a spreadsheet or a trainer's export. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Row {
    size_t line = 0;  // where the row starts, from 1
    std::vector<std::string> fields;
    size_t unclosedQuoteLine = 0;  // where a quote never closed opened, its field running to the end; 0: none
};

// Rows as spreadsheets write them (RFC 4180): fields end at the separator,
// rows at a line end (LF or CR LF); a field in double quotes may hold the
// separator, line ends and "" for one quote. A quote inside a field that
// does not start with one is an ordinary character. Blank lines give no row.
// A quote never closed takes the rest of the text into its field, and the
// row says where it opened.
std::vector<Row> quotedRows(std::string_view text, char separator);

// Rows with no quoting at all, as Quizlet writes them: rows end at
// recordSeparator, and the first separator splits a row in two fields,
// the second keeping any separator after it. A line feed as the record separator
// takes a CR before it along.
std::vector<Row> plainRows(std::string_view text, const std::string& separator, const std::string& recordSeparator);
