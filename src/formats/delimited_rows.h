// Rows of fields from the text of a spreadsheet or a trainer's export. Pure.
//
// Rows are handed on one at a time, their fields as views into the text
// where they stand in it whole, so that a file of a million rows is never
// held a second time as a million rows of strings.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A row as a reader hands it on; its views last until the next row.
struct RowView {
    size_t line = 0;  // where the row starts, from 1
    std::vector<std::string_view> fields;
    size_t unclosedQuoteLine = 0;              // where a quote never closed opened, its field running to the end; 0: none
    size_t unclosedQuoteAt = std::string::npos;  // that quote's place in the text
};

using RowVisitor = std::function<void(const RowView&)>;

// Calls its visitor for each row, in order; may be called again to read the rows once more.
using RowSource = std::function<void(const RowVisitor&)>;

// A row that holds its fields, for readers that make their texts.
struct Row {
    size_t line = 0;
    std::vector<std::string> fields;
};

// Rows as spreadsheets write them (RFC 4180): fields end at the separator,
// rows at a line end (LF or CR LF); a field in double quotes may hold the
// separator, line ends and "" for one quote. A quote inside a field that
// does not start with one is an ordinary character, and so are the quotes
// at the places in plainQuotes. Blank lines give no row. A quote never
// closed takes the rest of the text into its field, and the row says where
// it opened.
void forEachQuotedRow(std::string_view text, char separator, const std::vector<size_t>& plainQuotes,
                      const RowVisitor& visit);

// Rows with no quoting at all, as Quizlet writes them: rows end at
// recordSeparator, and the first separator splits a row in two fields,
// the second keeping any separator after it. A line feed as the record
// separator takes a CR before it along.
void forEachPlainRow(std::string_view text, std::string_view separator, std::string_view recordSeparator,
                     const RowVisitor& visit);

// The rows of forEachQuotedRow, each holding its fields.
std::vector<Row> quotedRows(std::string_view text, char separator);

// The rows as a source of views.
RowSource sourceOf(const std::vector<Row>& rows);
