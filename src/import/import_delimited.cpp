// Spreadsheet text (tsv, csv) and Quizlet's export.
#include <algorithm>
#include <optional>

#include "header_words.h"
#include "import_parsers.h"

namespace {

bool isAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Whether the first row's field in column is plain ASCII where nearly every
// other row's holds other letters: "Arabic" above a column of Arabic.
bool unlikeTheRest(const std::vector<Row>& rows, size_t column) {
    if (rows.size() < 3 || column >= rows[0].fields.size() || !isAscii(rows[0].fields[column])) return false;
    size_t other = 0;
    for (size_t i = 1; i < rows.size(); ++i)
        if (column < rows[i].fields.size() && !isAscii(rows[i].fields[column])) ++other;
    return other >= rows.size() - 1 - (rows.size() - 1) / 10;
}

bool namesColumns(const Row& row, Columns columns) {
    return columns.term < row.fields.size() && columns.definition < row.fields.size() &&
           isColumnName(row.fields[columns.term]) && isColumnName(row.fields[columns.definition]);
}

bool looksLikeHeader(const std::vector<Row>& rows, Columns columns) {
    return namesColumns(rows[0], columns) || unlikeTheRest(rows, columns.term) ||
           unlikeTheRest(rows, columns.definition);
}

std::string namedRow(const Row& row) {
    std::string names;
    for (const std::string& field : row.fields) names += (names.empty() ? "" : ", ") + field;
    return names;
}

// Leaves out the first row when it is a header, given or recognised; a
// recognised one is reported, so that a real record is never lost unseen.
// The row left out, if one was.
std::optional<Row> droppedHeader(std::vector<Row>& rows, const ImportOptions& options, std::vector<Finding>& findings) {
    if (rows.empty()) return std::nullopt;
    if (options.noHeader) return std::nullopt;
    if (!options.header && !looksLikeHeader(rows, pickedColumns(options))) return std::nullopt;
    if (!options.header)
        findings.push_back(
            {rows[0].line, false, "header row (" + namedRow(rows[0]) + "): left out; --no-header keeps it"});
    Row header = std::move(rows[0]);
    rows.erase(rows.begin());
    return header;
}

// A header left out is a row read and left out.
SourceEntries withHeaderCounted(SourceEntries source, const std::optional<Row>& header) {
    source.rows += header ? 1 : 0;
    source.leftOut += header ? 1 : 0;
    return source;
}

// Only the last row can hold one: it takes the rest of the file.
void reportUnclosedQuote(const std::vector<Row>& rows, std::vector<Finding>& findings) {
    if (!rows.empty() && rows.back().unclosedQuoteLine != 0)
        findings.push_back({rows.back().unclosedQuoteLine, false,
                            "a quote opened here is never closed: the field runs to the end of the file"});
}

// The header's names for the columns; none without a header.
std::vector<std::string> columnNames(const std::optional<Row>& header) {
    return header ? header->fields : std::vector<std::string>();
}

}  // namespace

SourceEntries delimitedEntries(const std::string& text, char separator, const ImportOptions& options,
                               std::vector<Finding>& findings) {
    std::vector<Row> rows = quotedRows(text, separator);
    reportUnclosedQuote(rows, findings);
    const std::optional<Row> header = droppedHeader(rows, options, findings);
    reportExtraFields(rows, separator, pickedColumns(options), findings);
    return withHeaderCounted(pickedEntries(std::move(rows), options, columnNames(header), findings), header);
}

// Each row split once, what follows the separator again kept in the
// definition: Quizlet does not quote.
SourceEntries quizletEntries(const std::string& text, const ImportOptions& options, std::vector<Finding>& findings) {
    std::vector<Row> rows = plainRows(text, options.separator.empty() ? "\t" : options.separator,
                                      options.recordSeparator.empty() ? "\n" : options.recordSeparator);
    const std::optional<Row> header = droppedHeader(rows, options, findings);
    return withHeaderCounted(pickedEntries(std::move(rows), options, columnNames(header), findings), header);
}
