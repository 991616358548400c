// Spreadsheet text (tsv, csv) and Quizlet's export.
#include <algorithm>

#include "case_folding.h"
#include "import_parsers.h"

namespace {

// What spreadsheets put at the head of a column of words or of meanings.
const char* const kHeaderWords[] = {"term",   "terms",     "word",       "words",       "front",    "back",
                                    "question", "answer",  "definition", "definitions", "meaning",  "meanings",
                                    "translation", "translations", "vocabulary", "expression", "source", "target"};

bool isHeaderWord(const std::string& field) {
    const std::string word = lettersInLowerCase(field);
    return std::any_of(std::begin(kHeaderWords), std::end(kHeaderWords),
                       [&word](const char* header) { return word == header; });
}

bool looksLikeHeader(const Row& row, Columns columns) {
    return columns.term < row.fields.size() && columns.definition < row.fields.size() &&
           isHeaderWord(row.fields[columns.term]) && isHeaderWord(row.fields[columns.definition]);
}

std::string namedRow(const Row& row) {
    std::string names;
    for (const std::string& field : row.fields) names += (names.empty() ? "" : ", ") + field;
    return names;
}

// Leaves out the first row when it is a header, given or recognised; a
// recognised one is reported, so that a real record is never lost unseen.
void dropHeader(std::vector<Row>& rows, const ImportOptions& options, std::vector<Finding>& findings) {
    if (rows.empty()) return;
    const bool recognised = looksLikeHeader(rows[0], pickedColumns(options));
    if (!options.header && !recognised) return;
    if (!options.header)
        findings.push_back({rows[0].line, false, "header row (" + namedRow(rows[0]) + "): left out"});
    rows.erase(rows.begin());
}

}  // namespace

std::vector<Entry> delimitedEntries(const std::string& text, char separator, const ImportOptions& options,
                                    std::vector<Finding>& findings) {
    std::vector<Row> rows = quotedRows(text, separator);
    dropHeader(rows, options, findings);
    return entriesOf(rows, pickedColumns(options), findings);
}

std::vector<Entry> quizletEntries(const std::string& text, const ImportOptions& options,
                                  std::vector<Finding>& findings) {
    std::vector<Row> rows = plainRows(text, options.separator.empty() ? "\t" : options.separator,
                                      options.recordSeparator.empty() ? "\n" : options.recordSeparator);
    dropHeader(rows, options, findings);
    return entriesOf(rows, pickedColumns(options), findings);
}
